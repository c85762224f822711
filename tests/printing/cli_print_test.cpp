// scopra-cli print: the same reports as the dialog, written as PDF from a terminal.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../cli/run_cli.h"
#include "pdf_tools.h"
#include "report_fixture.h"

namespace scopra {
namespace {

TEST(CliPrint, WritesEachKindAndReportsPaperAndUsageErrors) {
    QTemporaryDir dir;
    std::vector<std::string> protocols;
    for (int i = 0; i < 3; ++i) {
        protocols.push_back(test::WriteFixtureProtocol(dir.path(), QStringLiteral("p%1.txt").arg(i),
                                                       "Welle_42", 1388534400 + i, 0));
    }
    const std::string out = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), protocols.begin(), protocols.end());
        return test::RunCli(args);
    };
    for (const char* kind : {"page", "list", "family"}) {
        const test::CliResult r = run({"print", "--kind", kind, "--pdf", out, "--user", "Hans",
                                       "--color", "gray", "--pages", "0"});
        EXPECT_EQ(r.exitCode, 0) << kind << r.err;
        EXPECT_EQ(test::PdfPageCount(QString::fromStdString(out)),
                  std::string(kind) == "page" ? 3 : 1)
            << kind;
        EXPECT_TRUE(test::PdfChecksClean(out)) << kind;
    }
    const auto words = test::PdfWords(QString::fromStdString(out));
    EXPECT_NE(test::FindWord(words, QStringLiteral("Hans")), nullptr);

    const test::CliResult small = run({"print", "--kind", "list", "--pdf", out, "--paper", "A5"});
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_NE(small.err.find("Das Papierformat ist zu klein."), std::string::npos) << small.err;

    EXPECT_EQ(run({"print", "--kind", "poster", "--pdf", out}).exitCode, 2);
    EXPECT_EQ(run({"print", "--kind", "page"}).exitCode, 2);
    EXPECT_EQ(run({"print", "--kind", "page", "--pdf", out, "--zoom", "3"}).exitCode, 2);
}

}  // namespace
}  // namespace scopra
