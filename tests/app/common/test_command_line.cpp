// The shared command-line reader: both forms of a value, switches that take none, an option
// given twice, options that exclude each other, empty values, a value that is really the next
// option, plain words, repeated lists, and --help anywhere.

#include "command_line.h"
#include "test_main.h"

#include <QtTest>

using namespace kez;

namespace {

// The rules of a command like kezctl tests, plus a list option and a text option.
CommandLineRules rules() {
    return {{CommandOption::value("--client"), CommandOption::flag("--json"), CommandOption::flag("--csv"),
             CommandOption::value("--root"), CommandOption::text("--comment"), CommandOption::values("--set"),
             CommandOption::optionalValue("--panel", "\\d+(,\\d+)?")},
            {{QStringLiteral("--csv"), QStringLiteral("--json")}},
            1};
}

// What a line was read as, in one text: "error: ..." or "help" or the options and words.
QString readAs(const QStringList& args) {
    const CommandLine line = CommandLine::read(args, rules());
    if (line.help)
        return QStringLiteral("help");
    if (!line.error.isEmpty())
        return QStringLiteral("error: ") + line.error;
    QStringList parts;
    for (const QString& name : line.given())
        parts << name + QLatin1Char('[') + line.values(name).join(QLatin1Char('|')) + QLatin1Char(']');
    if (!line.positional.isEmpty())
        parts << QStringLiteral("words[") + line.positional.join(QLatin1Char('|')) + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void lines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("readAs");
        // The two forms of a value read the same.
        QTest::newRow("separate value")
            << QStringList{"--client", "3", "--root", "/r"} << "--client[3] --root[/r]";
        QTest::newRow("value after =") << QStringList{"--client=3", "--root=/r"} << "--client[3] --root[/r]";
        QTest::newRow("= inside the value") << QStringList{"--comment=a=b"} << "--comment[a=b]";
        QTest::newRow("a value that starts with -") << QStringList{"--client", "-1"} << "--client[-1]";
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("one plain word") << QStringList{"file.kzp", "--json"} << "--json[] words[file.kzp]";
        QTest::newRow("a negative number is a word") << QStringList{"-790,40.5"} << "words[-790,40.5]";
        // Lists: following words up to the next option, repeatable, both forms.
        QTest::newRow("list") << QStringList{"--set", "A=1", "B=2", "--json"} << "--set[A=1|B=2] --json[]";
        QTest::newRow("list again") << QStringList{"--set=A=1", "--set", "B=2"} << "--set[A=1|B=2]";
        QTest::newRow("empty list") << QStringList{"--set", "--json"}
                                    << "error: --set needs at least one value";
        // An optional value: bare, after =, or a following word of its own form only.
        QTest::newRow("optional bare") << QStringList{"--panel"} << "--panel[]";
        QTest::newRow("optional after =") << QStringList{"--panel=80,32"} << "--panel[80,32]";
        QTest::newRow("optional separate") << QStringList{"--panel", "32"} << "--panel[32]";
        QTest::newRow("optional, then a word")
            << QStringList{"--panel", "12,40.7"} << "--panel[] words[12,40.7]";
        // Help wins wherever it stands, before anything is checked after it.
        QTest::newRow("help") << QStringList{"--client", "3", "--help", "--bogus"} << "help";
        QTest::newRow("-h") << QStringList{"-h"} << "help";
        // Refused, naming what is wrong.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "error: unknown argument '--bogus'";
        QTest::newRow("unknown with value")
            << QStringList{"--bogus=1"} << "error: unknown argument '--bogus=1'";
        QTest::newRow("short option") << QStringList{"-x"} << "error: unknown argument '-x'";
        QTest::newRow("second plain word") << QStringList{"a", "b"} << "error: unexpected argument 'b'";
        QTest::newRow("missing value") << QStringList{"--client"} << "error: --client needs a value";
        QTest::newRow("next option is no value")
            << QStringList{"--root", "--json"} << "error: --root needs a value";
        QTest::newRow("empty value") << QStringList{"--root", ""}
                                     << "error: --root needs a value; it was given empty";
        QTest::newRow("empty value after =")
            << QStringList{"--root="} << "error: --root needs a value; it was given empty";
        QTest::newRow("empty text is a text") << QStringList{"--comment="} << "--comment[]";
        QTest::newRow("switch with a value")
            << QStringList{"--json=yes"} << "error: --json takes no value ('--json=yes')";
        QTest::newRow("value twice") << QStringList{"--client", "1", "--client=2"}
                                     << "error: --client is given twice ('1' and '2'); give it once";
        QTest::newRow("switch twice")
            << QStringList{"--json", "--json"} << "error: --json is given twice; give it once";
        QTest::newRow("exclusive") << QStringList{"--json", "--client", "1", "--csv"}
                                   << "error: --json and --csv exclude each other; give one of them";
        QTest::newRow("exclusive, other order")
            << QStringList{"--csv", "--json"}
            << "error: --csv and --json exclude each other; give one of them";
    }
    void lines() {
        QFETCH(QStringList, args);
        QFETCH(QString, readAs);
        QCOMPARE(::readAs(args), readAs);
    }

    // An exclusion that depends on a value is refused by the command with the same words.
    void refusingTwoOptionsTogetherAfterReading() {
        CommandLine line = CommandLine::read({"--client", "1", "--root", "/r"}, rules());
        QVERIFY(line.refuseTogether(QStringLiteral("--client"), QStringLiteral("--json")));
        QVERIFY(line.error.isEmpty());
        QVERIFY(!line.refuseTogether(QStringLiteral("--root"), QStringLiteral("--client"),
                                     QStringLiteral("why")));
        QCOMPARE(line.error,
                 QStringLiteral("--client and --root exclude each other; give one of them (why)"));
    }
};

KEZ_TEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
