// Texts of the DXF import and export in the three interface languages. "{}"
// marks where a value goes; the values are filled in order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "project/language.h"

namespace pixora::dxf_text {

// Warnings of the diameter check (the traditional-Chinese interface shows no second one).
extern const tr_text kDiameterTitle1;
extern const tr_text kDiameterText1;
extern const tr_text kDiameterTitle2;
extern const tr_text kDiameterText2;
// Port truncation: prefix, then max, ",", dropped, "截去".
extern const tr_text kTruncatePrefix;
extern const char* const kTruncateSuffix;

extern const tr_text kAtLine;
extern const tr_text kCannotOpen;
extern const tr_text kReadFailed;
extern const tr_text kBinary;
extern const tr_text kLineTooLong;
extern const tr_text kBadGroupCode;
extern const tr_text kMissingValue;
extern const tr_text kBadNumber;
extern const tr_text kOutOfRange;
extern const tr_text kMissingCode;
extern const tr_text kTooMany;
extern const tr_text kCircles;
extern const tr_text kLines;
extern const tr_text kTexts;
extern const tr_text kTooMuchText;
extern const tr_text kBadLabel;
extern const tr_text kBadController;
extern const tr_text kGridTooLarge;
extern const tr_text kTooDense;
extern const tr_text kBadParams;
extern const tr_text kWriteFailed;
extern const tr_text kNoLamps;
extern const tr_text kBlocksNested;
extern const tr_text kFramesSetAsideTitle;
extern const tr_text kFramesSetAside;

using pixora::fill;

// At most 60 bytes of a text for a message, not cutting a UTF-8 sequence.
std::string excerpt(const std::string& s);

// "line N: what" in language `l`.
std::string at_line(language l, std::size_t line, const std::string& what);

}  // namespace pixora::dxf_text
