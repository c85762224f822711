// The tools the tests read written PDFs with: poppler's (pdftotext, pdftoppm, pdfinfo, ...)
// and qpdf, a strict checker every PDF a test writes goes through.
//
// They are started with posix_spawn rather than QProcess: QProcess starts its child with vfork
// semantics behind ThreadSanitizer's back, and the child's calls then corrupt the sanitizer's
// view of the calling thread (false reports in the threads drawn afterwards).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scopra::test {

struct ToolResult {
    int exitCode = -1;   // -1: not started or not ended normally
    std::string output;  // standard output, with standard error when asked for
};

// Runs `program` (searched along PATH) with `args` and waits for its end.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   bool withErrors = false);

// Success when `qpdf --check` finds neither an error nor a warning in the PDF at `path`;
// otherwise a failure carrying qpdf's report (also when qpdf cannot be run).
::testing::AssertionResult PdfChecksClean(const std::string& path);

}  // namespace scopra::test
