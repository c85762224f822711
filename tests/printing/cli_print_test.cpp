// scopra-cli print: the same reports as the dialog, written as PDF from a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "../cli/run_cli.h"
#include "../util/fifo_deadline.h"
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

// --pdfa writes an archive file (PDF/A-2b); without it the file is plain PDF 1.4. Both carry
// the user as author and the protocols' components and batches as keywords.
TEST(CliPrint, ArchiveFormatOnRequest) {
    QTemporaryDir dir;
    const std::string protocol =
        test::WriteFixtureProtocol(dir.path(), QStringLiteral("p.txt"), "Welle_42", 1, 0);
    const std::string out = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    const QString pdf = QString::fromStdString(out);
    for (const bool archive : {false, true}) {
        std::vector<std::string> args{"print", "--kind", "list", "--pdf", out, "--user", "Hans"};
        if (archive) {
            args.emplace_back("--pdfa");
        }
        args.push_back(protocol);
        const test::CliResult r = test::RunCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QString info = test::RunTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QStringLiteral("Author:          Hans"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Keywords:        Welle_42")));
        EXPECT_TRUE(info.contains(archive ? QStringLiteral("PDF version:     1.7")
                                          : QStringLiteral("PDF version:     1.4")));
        const QString meta =
            test::RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        EXPECT_EQ(meta.contains(QStringLiteral("<pdfaid:part>2</pdfaid:part>")), archive);
    }
}

// An unreadable protocol is named and ends the run with 1 (its page shows the defaults, as
// dump shows them); a logo that is a pipe is refused at once instead of blocking the run.
TEST(CliPrint, NamesUnreadableProtocolsAndRefusesALogoThatIsNoFile) {
    QTemporaryDir dir;
    const std::string good =
        test::WriteFixtureProtocol(dir.path(), QStringLiteral("good.txt"), "Welle_42", 1, 0);
    const std::string pipe = dir.filePath(QStringLiteral("pipe.txt")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const test::FifoDeadline deadline(pipe);
    const std::string missing = dir.filePath(QStringLiteral("missing.txt")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("out.pdf")).toStdString();

    const test::CliResult r =
        test::RunCli({"print", "--kind", "list", "--pdf", out, good, pipe, missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "scopra-cli: cannot read " + pipe + ": not a regular file\n" +
                         "scopra-cli: cannot read " + missing + ": No such file or directory\n");
    EXPECT_EQ(test::PdfPageCount(QString::fromStdString(out)), 1);

    const test::CliResult logo =
        test::RunCli({"print", "--kind", "list", "--pdf", out, "--logo", pipe, good});
    EXPECT_EQ(logo.exitCode, 1);
    EXPECT_EQ(logo.err, "scopra-cli: cannot read logo " + pipe + ": not a regular file\n");
}

// A nightly job runs without a locale of its own: its report's dates, the protocols' and the
// moment of printing alike, take the format of the report's language; with a locale of its
// own the system's format holds for both.
TEST(CliPrint, DatesFollowOneRule) {
    QTemporaryDir dir;
    const std::string protocol =
        test::WriteFixtureProtocol(dir.path(), QStringLiteral("p.txt"), "Welle_42", 1388534400, 0);
    const std::string out = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    const QByteArray savedLang = qgetenv("LANG");
    const QByteArray savedAll = qgetenv("LC_ALL");
    const auto datesFor = [&](const char* lang) {
        qputenv("LANG", lang);
        qunsetenv("LC_ALL");
        const test::CliResult r =
            test::RunCli({"print", "--kind", "list", "--language", "0", "--pdf", out, protocol});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return test::PdfPageText(test::PdfWords(QString::fromStdString(out)), 1);
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    const QString nightly = datesFor("C");
    EXPECT_TRUE(nightly.contains(QStringLiteral("01.01.24"))) << nightly.toStdString();
    EXPECT_TRUE(nightly.contains(today)) << nightly.toStdString();
    const QString american = datesFor("en_US.UTF-8");
    EXPECT_TRUE(american.contains(QStringLiteral("1/1/24"))) << american.toStdString();
    EXPECT_TRUE(american.contains(QLocale(QLocale::English, QLocale::UnitedStates)
                                      .toString(QDate::currentDate(), QLocale::ShortFormat)))
        << american.toStdString();
    qputenv("LANG", savedLang);
    if (!savedAll.isEmpty())
        qputenv("LC_ALL", savedAll);
}

}  // namespace
}  // namespace scopra
