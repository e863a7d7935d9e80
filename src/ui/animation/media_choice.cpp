/*
 * Holds the open dialog's file filter in pipe form, converts it to Qt's filter syntax, and picks
 * the source kind from a file's extension.
 */
#include "ui/animation/media_choice.h"

#include <QStringList>

namespace pixora::ui {

const std::string_view kMediaFilter =
    "SWF Files|*.swf|Video/Audio/Picture "
    "Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*."
    "RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.AAC;*.AC3;*.APE;*.DTS;*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;"
    "*.MPC;*.OFR;*.OGG;*.RA;*.TTA;*.WAV;*.WMA;*.BMP;*.GIF;*.JPEG;*.JPG;*.PNG;|QK/TOL|*.qk;*.tol|"
    "Video "
    "Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*."
    "RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;|Audio "
    "Files|*.AAC;*.AC3;*.APE;*.DTS;*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;*.MPC;*.OFR;*.OGG;*.RA;*."
    "TTA;*.WAV;*.WMA;|Picture Files|*.BMP;*.GIF;*.JPEG;*.JPG;*.PNG;|All Files|*.*";

QString qt_filter(std::string_view pipe_filter) {
    const QStringList parts =
        QString::fromUtf8(pipe_filter.data(), qsizetype(pipe_filter.size())).split(u'|');
    QStringList entries;
    // Parts are read in pairs of name and patterns, and an odd last part is dropped; "Picture
    // Files|*.BMP;*.GIF;" becomes "Picture Files (*.BMP *.GIF)", the empty piece after the final
    // semicolon being skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        entries << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

media_source source_for(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    // The comparison is exact and case-sensitive, so "a.SWF" does not match and falls through to
    // video.
    if (ext == ".swf") {
        return media_source::flash;
    }
    if (ext == ".tol" || ext == ".qk") {
        return media_source::show_import;
    }
    return media_source::video;
}

}  // namespace pixora::ui
