// Small DXF drawings written as text, and a reader that takes them.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cad/dxf_class.h"

namespace pixora::test {

inline std::string num(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(17);
    s << v;
    return s.str();
}

// Entities as AutoCAD writes them: codes right-aligned in three characters.
inline std::string circle(double x, double y, double r = 0.5) {
    return "  0\nCIRCLE\n  8\n0\n 10\n" + num(x) + "\n 20\n" + num(y) + "\n 30\n0.0\n 40\n" +
           num(r) + "\n";
}

inline std::string line(double x1, double y1, double x2, double y2) {
    return "  0\nLINE\n  8\n0\n 10\n" + num(x1) + "\n 20\n" + num(y1) + "\n 30\n0.0\n 11\n" +
           num(x2) + "\n 21\n" + num(y2) + "\n 31\n0.0\n";
}

inline std::string text(double x, double y, const std::string& s, const char* kind = "TEXT") {
    return std::string("  0\n") + kind + "\n  8\n0\n 10\n" + num(x) + "\n 20\n" + num(y) +
           "\n 30\n0.0\n 40\n1.0\n  1\n" + s + "\n";
}

inline std::string ellipse(double x, double y) {
    return "  0\nELLIPSE\n  8\n0\n 10\n" + num(x) + "\n 20\n" + num(y) +
           "\n 30\n0.0\n 11\n2.0\n 21\n0.0\n 31\n0.0\n 40\n0.5\n";
}

// A whole file: an empty header, then the entity section.
inline std::string drawing(const std::string& entities) {
    return "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
           "  0\nENDSEC\n  0\nEOF\n";
}

inline DXF_Class read_dxf(const std::string& file, language lang = language::en,
                          dxf_limits limits = {}) {
    DXF_Class d(lang, limits);
    std::istringstream in(file);
    d.read(in, "test.dxf");
    return d;
}

// Project parameters of a 4-port model with 512 slots and a maximum of 1024.
inline project_params four_ports(int port_n = 4, int slots = 512, int max = 1024) {
    project_params z;
    z.port_n = port_n;
    z.slots_per_port = slots;
    z.port_nmax = max;
    return z;
}

// A chain from a label at (x0, y) rightwards through n circles one unit apart.
inline std::string chain(const std::string& label, double x0, double y, int n) {
    std::string s = text(x0, y, label);
    for (int i = 1; i <= n; ++i) {
        s += line(x0 + i - 1, y, x0 + i, y) + circle(x0 + i, y);
    }
    return s;
}

}  // namespace pixora::test
