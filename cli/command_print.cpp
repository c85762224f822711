// scopra-cli print: the page, list or family report of protocols as a PDF file, drawn by
// the same report code and layout as the print dialog's output; no printer is needed.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "drawing_commands.h"
#include "offscreen_app.h"
#include "options.h"
#include "output.h"
#include "own_program.h"
#include "printing/pdf_output.h"
#include "printing/report_job.h"
#include "printing/report_logo.h"
#include "progress.h"
#include "read_error.h"
#include "util/file_io.h"
#include "util/translate.h"
#include "util/version_info.h"

namespace scopra::cli {

namespace {

// Runs the print subcommand. It parses the report kind, the PDF path and the layout options into
// ReportOptions and ReportHeadInfo, creates the offscreen application before any paper or logo
// work, and checks the paper. It then turns each protocol argument into an absolute path and hands
// the list to WriteReportPdf with a PrintProgress observer. A protocol that fails CanReadFile is
// reported but still passed on, so the report is written and only the exit code shows the problem.
// A failure to write the PDF returns at once, while a missing envelope is reported after the file
// has been written.
constexpr std::string_view kUsage =
    "usage: scopra-cli print --kind page|list|family --pdf OUT.pdf [options] PROTOCOL...\n"
    "\n"
    "Renders the report of that kind for the protocols, in argument order, into a PDF file\n"
    "(page: one page per protocol; list: the overview table; family: the curves of all\n"
    "protocols in one chart). Protocols that cannot be read print with their defaults.\n"
    "\n"
    "options:\n"
    "  --kind KIND        page, list or family (required)\n"
    "  --pdf FILE         the PDF file to write (required)\n"
    "  --zoom N           0 PRESMON, 1 curves, 2 curves + windows (default 0)\n"
    "  --color MODE       color, gray or bw (default color)\n"
    "  --pages N          print at most N pages, 0 all (default 0)\n"
    "  --paper NAME       A4, Letter, Legal, A3, A5, ... (default A4); a paper too small\n"
    "                     for the layout fails (exit 1)\n"
    "  --compare          family report: draw the protocols of every component\n"
    "  --envelope         family report: the envelope of the IO curves under them (minimum\n"
    "                     to maximum as a band, and the median line); without IO curves\n"
    "                     of a common X range it is left out with a message (exit 1)\n"
    "  --user TEXT        user name in the page head\n"
    "  --company TEXT     company in the page head\n"
    "  --copyright TEXT   copyright line in the page foot\n"
    "  --logo FILE        logo picture in the page head\n"
    "  --pdfa             write PDF/A-2b for archives (sRGB output intent, XMP metadata,\n"
    "                     nothing transparent)\n";

// Only the print-specific options; the shared number options are appended by WithNumberOptions at
// parse time.
constexpr OptionSpec kPrintOptions[] = {
    {"--kind", true},     {"--pdf", true},       {"--zoom", true},     {"--color", true},
    {"--pages", true},    {"--paper", true},     {"--compare", false}, {"--user", true},
    {"--company", true},  {"--copyright", true}, {"--logo", true},     {"--pdfa", false},
    {"--envelope", false}};

// Passing the explicit length lets a string_view without a terminating NUL convert; its bytes are
// read as UTF-8.
QString QText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Progress on stderr, one step per page, when stderr is a terminal.
class PrintProgress : public ReportProgress {
  public:
    // Destroys the previous bar before creating the new one, so two bars never exist at once, and
    // sizes the new bar to the page count.
    void OutputStarting(int pageCount) override {
        bar_.reset();
        bar_ = std::make_unique<Progress>(static_cast<size_t>(pageCount));
    }
    // Always answers true, so the observer never asks the report to stop; the page numbers are not
    // used.
    bool PageStarting(int, int) override {
        if (bar_) {
            bar_->Advance();
        }
        return true;
    }

  private:
    std::unique_ptr<Progress> bar_;
};

}  // namespace

int DrawPrint(std::span<const std::string_view> args) {
    // The same combined list is what ReadNumberOptions reads back further down, so the number
    // options are accepted by the parser.
    const std::vector<OptionSpec> specs = WithNumberOptions(kPrintOptions);
    ParsedArgs parsed = ParseArgs(args, specs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        // Help also lists the shared number options, since they are accepted here.
        WriteOut(kNumberOptionsHelp);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    const std::optional<std::string_view> kindText = parsed.Value("--kind");
    if (!kindText) {
        throw UsageError("print needs --kind page|list|family");
    }
    // The initial Page is overwritten by every accepted branch; any other word throws.
    ReportKind kind = ReportKind::Page;
    if (*kindText == "page") {
        kind = ReportKind::Page;
    } else if (*kindText == "list") {
        kind = ReportKind::List;
    } else if (*kindText == "family") {
        kind = ReportKind::Family;
    } else {
        throw UsageError("--kind must be page, list or family");
    }
    const std::optional<std::string_view> pdf = parsed.Value("--pdf");
    if (!pdf || pdf->empty()) {
        throw UsageError("print needs --pdf OUT.pdf");
    }
    if (parsed.Positional().empty()) {
        throw UsageError("print needs at least one PROTOCOL");
    }
    ReportOptions options;
    if (const auto zoom = parsed.Value("--zoom")) {
        options.zoomMode = ParseIntOption("--zoom", *zoom, 0, 2);
    }
    if (const auto color = parsed.Value("--color")) {
        // The mapping is not in word order: color is 1, gray is 2 and bw is 0.
        if (*color == "color") {
            options.colorMode = 1;
        } else if (*color == "gray") {
            options.colorMode = 2;
        } else if (*color == "bw") {
            options.colorMode = 0;
        } else {
            throw UsageError("--color must be color, gray or bw");
        }
    }
    if (const auto pages = parsed.Value("--pages")) {
        // 0 means all pages, and the upper bound keeps the value inside ParseIntOption's checked
        // range.
        options.pageLimit = ParseIntOption("--pages", *pages, 0, 1000000);
    }
    options.anyComponent = parsed.Has("--compare");
    options.envelope = parsed.Has("--envelope");
    // Checked after both flags are read, so --envelope with page or list is refused before any
    // file is touched.
    if (options.envelope && kind != ReportKind::Family) {
        throw UsageError("--envelope needs --kind family");
    }
    const QString paperName = QText(parsed.Value("--paper").value_or("A4"));
    const NumberOptions number = ReadNumberOptions(parsed);
    // The parsed number options also choose head.reportLanguage further down.
    options.numberFormat = ApplyNumberOptions(number);

    // Held by unique_ptr until return, so the application outlives PaperByName, LoadReportLogo and
    // WriteReportPdf.
    const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
    const QPageSize paper = PaperByName(paperName);
    // An unknown paper name is a usage error and is thrown. A known paper too small for the layout
    // instead exits 1 with the translated message.
    if (!paper.isValid()) {
        throw UsageError("unknown paper " + paperName.toStdString());
    }
    if (!FrameForPaper(paper)) {
        std::fprintf(stderr, "scopra-cli: %s\n",
                     Translate("Das Papierformat ist zu klein.").c_str());
        return kExitAttention;
    }

    ReportHeadInfo head;
    head.userName = QText(parsed.Value("--user").value_or(""));
    head.company = QText(parsed.Value("--company").value_or(""));
    head.copyright = QText(parsed.Value("--copyright").value_or(""));
    head.programName = QStringLiteral("Scopra");
    // Without the program's own path, versionText stays empty.
    if (const std::string self = OwnProgramPath(); !self.empty()) {
        head.versionText = QString::fromStdString(VersionTextOf(self));
    }
    head.paperName = paper.name();
    head.printerName = QStringLiteral("PDF");
    head.reportLanguage = ReportLanguageFor(number.language);
    // A logo that fails to load exits before any protocol is looked at or any PDF written.
    if (const auto logo = parsed.Value("--logo")) {
        const std::string path(*logo);
        std::string error;
        head.logo = LoadReportLogo(path, &error);
        if (head.logo.isNull()) {
            std::fprintf(stderr, "%s\n", CannotReadLine("logo " + path, error).c_str());
            return kExitAttention;
        }
    }

    std::vector<std::string> files;
    // A protocol that cannot be read is named, and its page or row shows the defaults, as
    // dump shows them; the run then ends with 1.
    int exitCode = kExitOk;
    // The page report prints each protocol's full path.
    for (const std::string_view file : parsed.Positional()) {
        const std::string path(file);
        // An unreadable protocol is named but still added to files, so its page or row appears
        // with defaults.
        if (std::string error; !CanReadFile(path, &error)) {
            std::fprintf(stderr, "%s\n", CannotReadLine(file, error).c_str());
            exitCode = kExitAttention;
        }
        // The path is decoded with the file-name codec, made absolute and encoded back, so
        // non-ASCII bytes survive the round trip. For example, "p/a.txt" run in /data becomes
        // "/data/p/a.txt".
        files.push_back(
            QFile::encodeName(QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath())
                .toStdString());
    }
    PrintProgress progress;
    QString error;
    ReportResult result;
    const std::string out(*pdf);
    if (!WriteReportPdf(QString::fromLocal8Bit(out.c_str()), paper, kind, files, head, options,
                        &progress, &result, &error, parsed.Has("--pdfa"))) {
        // The writer's own reasons already name the file.
        if (error.startsWith(QStringLiteral("cannot "))) {
            std::fprintf(stderr, "scopra-cli: %s\n", error.toLocal8Bit().constData());
        } else {
            // For any other reason the file is named here, as in "scopra-cli: cannot write
            // out.pdf: reason".
            std::fprintf(stderr, "scopra-cli: cannot write %s: %s\n", out.c_str(),
                         error.toLocal8Bit().constData());
        }
        return kExitAttention;
    }
    // A non-empty envelopeGap means the envelope was left out of an otherwise written PDF, so this
    // only changes the exit code.
    if (!result.envelopeGap.isEmpty()) {
        std::fprintf(stderr, "scopra-cli: no envelope: %s\n",
                     result.envelopeGap.toUtf8().constData());
        exitCode = kExitAttention;
    }
    // 1 when a protocol was unreadable or the envelope was missing, even though the PDF exists in
    // both cases.
    return exitCode;
}

}  // namespace scopra::cli
