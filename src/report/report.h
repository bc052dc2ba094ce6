// The report on the cell contents, written to REPORT\ after every generation from a cell file.
#pragma once

#include <string>
#include <string_view>

#include "device/files.h"        // TextSink
#include "device/fixed_point.h"  // FormatF, FormatI: the number formats of the report

namespace zire {

// "REPORT\" + the cell file name up to and including its first "." + "out".
std::string ReportFileName(std::string_view cellFileName);
// The whole report as written, lines ended with CR LF: in pieces, and as one text.
void WriteReportText(const TextSink& put);
std::string ReportText();
// Writes the report of the current model; REPORT\ is created when missing. A report that
// cannot be written is left as it was and adds a warning to the model.
void WriteReport();

// The time stamp of the header, "(09:05/7.3.2004)": TimeStamp (ui/text_format.h).
std::string ReportTimeStamp();

}  // namespace zire
