// kezctl norms --protocol ID [--gender M|F] [--age MIN-MAX] [--json] [--root DIR]
// kezctl norms --test ID [--gender M|F] [--age MIN-MAX] [--json] [--root DIR]
// The clinic's norms of a protocol (one value per client: the median RT Ave of the client's
// series) as percentiles, or a stored test's place among its protocol's clients: its client's
// median against the other clients', and beside it the test alone.

#include "report_command_support.h"

#include "data/database.h"
#include "insights/change_json.h"
#include "insights/change_reader.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace norms_command {

using namespace kez;

// Printed after every usage error (exit 2) and for --help.
constexpr const char* Usage =
    "usage: kezctl norms --protocol ID [--gender M|F] [--age MIN-MAX] [--json] [--root DIR]\n"
    "       kezctl norms --test ID [--gender M|F] [--age MIN-MAX] [--json] [--root DIR]\n"
    "  --age counts only the tests at which the client's age (whole years at the test's date) lies\n"
    "  in MIN..MAX, which leaves out clients without a birth date";
const QString Connection = QStringLiteral("kezctl-norms");

// Exit 2 with the usage, for a line that was read but makes no sense; fail below is exit 1,
// without the usage.
int usageError(const QString& message) {
    standardError() << "kezctl norms: " << message << '\n' << Usage << '\n';
    return 2;
}

int fail(const QString& message) {
    standardError() << "kezctl norms: " << message << '\n';
    return 1;
}

// "women aged 20-30", "all clients", ...
QString whoIsCompared(const NormFilter& filter) {
    // gender 1 is men and 0 women, as the --gender parsing sets it. With gender 0 and ages 20 to
    // 30 this gives "women aged 20-30"; with no filter at all, "all clients".
    QString who = !filter.gender ? QStringLiteral("all clients")
                                 : (*filter.gender == 1 ? QStringLiteral("men") : QStringLiteral("women"));
    if (filter.filtersAge())
        who += QStringLiteral(" aged %1-%2").arg(*filter.minAge).arg(*filter.maxAge);
    return who;
}

// With too few clients only the norm text is printed, with no figures; otherwise there is one line
// per entry of NormPercentiles, the label padded to five columns, so 0.25 prints "P25  " and then
// the rounded milliseconds.
void printNorms(qint64 protocolId, const ClinicNorms& norms, const NormFilter& filter) {
    QTextStream& out = standardOutput();
    out << "Protocol " << protocolId << ", " << whoIsCompared(filter) << ": " << norms.clients()
        << (norms.clients() == 1 ? " client\n" : " clients\n");
    if (!norms.enoughClients()) {
        out << normTexts(norms).percentiles << '\n';
        return;
    }
    for (const double p : NormPercentiles)
        out << QStringLiteral("P%1").arg(qRound(p * 100)).leftJustified(5) << roundedMs(*norms.percentile(p))
            << " ms\n";
}

int norms(const QStringList& args) {
    // --protocol and --test are given as a pair that may not appear together; the check below also
    // catches neither of them being given.
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::value("--protocol"), CommandOption::value("--test"),
                                  CommandOption::value("--gender"), CommandOption::value("--age"),
                                  CommandOption::flag("--json"), rootOption()},
                                 {{QStringLiteral("--protocol"), QStringLiteral("--test")}}});
    if (const auto code = answeredEarly(line, "norms", Usage))
        return *code;
    const QString protocolText = line.value(QStringLiteral("--protocol"));
    const QString testText = line.value(QStringLiteral("--test"));
    const QString genderText = line.value(QStringLiteral("--gender"));
    const QString ageText = line.value(QStringLiteral("--age"));
    const QString root = line.value(QStringLiteral("--root"));
    const bool json = line.has(QStringLiteral("--json"));
    // isNull tells an option that was left out from one given with an empty value, so "--test"
    // with an empty value still counts as given and then fails as not an id.
    if (protocolText.isNull() == testText.isNull())
        return usageError(QStringLiteral("give either --protocol ID or --test ID"));
    // positiveId of a left-out option is empty too; each result is trusted only when its option
    // was given.
    const auto protocolId = positiveId(protocolText);
    const auto testId = positiveId(testText);
    if (!protocolText.isNull() && !protocolId)
        return usageError(QStringLiteral("--protocol needs a protocol id (a whole number from 1)"));
    if (!testText.isNull() && !testId)
        return usageError(QStringLiteral("--test needs a test id (a whole number from 1)"));
    NormFilter filter;
    if (!genderText.isNull()) {
        // Compared without case, so "m" and "f" are accepted as well.
        if (genderText.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
            filter.gender = 1;
        else if (genderText.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
            filter.gender = 0;
        else
            return usageError(QStringLiteral("--gender is M or F, not '%1'").arg(genderText));
    }
    if (!ageText.isNull()) {
        // Static, so the pattern is built once. One to three digits each: "20-20" is accepted,
        // "30-20" is refused because MIN > MAX, and "20-" is refused by the pattern.
        static const QRegularExpression range(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$"));
        const QRegularExpressionMatch match = range.match(ageText);
        if (!match.hasMatch() || match.captured(1).toInt() > match.captured(2).toInt())
            return usageError(
                QStringLiteral("--age takes whole years MIN-MAX with MIN <= MAX (20-30), not '%1'")
                    .arg(ageText));
        filter.minAge = match.captured(1).toInt();
        filter.maxAge = match.captured(2).toInt();
    }

    // The string overload: an empty --root falls back to the trainer's own root.
    const RootFolder folder = commandRootFolder(root);
    QString error;
    // Declared first, so the connection is closed after every handle on it is gone.
    struct CloseOnExit {
        // Every return from here on, including fail, passes through this destructor.
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    const QSqlDatabase db = openDatabase(Connection, folder.databaseFile(), &error);
    if (!db.isOpen())
        return fail(error);
    // A database installed before the index gets it here; without it the norms only take longer.
    ensureChangeIndex(db);
    const ChangeReader reader(db);
    QTextStream& out = standardOutput();
    // Without a protocol id, the checks above leave only the test id, so *testId below is set.
    if (protocolId) {
        const auto norms = reader.norms(*protocolId, filter, &error);
        if (!norms)
            return fail(error);
        if (json) {
            // The figures are merged after the format and protocol keys; QJsonObject::insert
            // replaces an existing key, so a figure with the same name would win.
            QJsonObject object{{QStringLiteral("format"), QStringLiteral("kez-norms/1")},
                               {QStringLiteral("protocol_UNID"), *protocolId}};
            const QJsonObject figures = clinicNormsJson(*norms, filter);
            for (auto it = figures.begin(); it != figures.end(); ++it)
                object.insert(it.key(), it.value());
            out << QString::fromUtf8(QJsonDocument(object).toJson());
        } else {
            printNorms(*protocolId, *norms, filter);
        }
        out.flush();
        return 0;
    }

    StandingOptions options;
    options.norms = filter;
    // A test that is not stored is not an error of the reader: standing comes back with found
    // false, and that is reported as exit 1.
    const auto standing = reader.standing(*testId, options, &error);
    if (!standing)
        return fail(error);
    if (!standing->found)
        return fail(QStringLiteral("there is no test %1 in %2").arg(*testId).arg(folder.databaseFile()));
    if (json) {
        QJsonObject object{{QStringLiteral("format"), QStringLiteral("kez-norms/1")},
                           {QStringLiteral("protocol_UNID"), standing->protocolId},
                           {QStringLiteral("test_UNID"), standing->testId},
                           {QStringLiteral("client_UNID"), standing->clientId},
                           {QStringLiteral("rt_ave"), standing->rtAve},
                           {QStringLiteral("left_out"), seriesExclusionKey(standing->exclusion)}};
        const QJsonObject figures = clinicNormsJson(standing->norms, filter);
        for (auto it = figures.begin(); it != figures.end(); ++it)
            object.insert(it.key(), it.value());
        // null when the standing has no percent to give, so the key is always present in the JSON.
        object.insert(QStringLiteral("faster_than_percent"), standing->fasterThanPercent
                                                                 ? QJsonValue(*standing->fasterThanPercent)
                                                                 : QJsonValue(QJsonValue::Null));
        insertClientStanding(object, standing->client);
        out << QString::fromUtf8(QJsonDocument(object).toJson());
        out.flush();
        return 0;
    }
    out << "Test " << standing->testId << " (client " << standing->clientId << ", protocol "
        << standing->protocolId << ", RT Ave " << roundedMs(standing->rtAve) << " ms) among "
        << whoIsCompared(filter) << ":\n  ";
    // A test left out of its series prints only the reason; otherwise both the comparison with
    // other clients and the test alone are printed.
    if (standing->exclusion != SeriesExclusion::None)
        out << standing->exclusionText << '\n';
    else
        out << standing->normTexts.fasterThan << "\n  " << standing->normTexts.testAlone << '\n';
    out.flush();
    return 0;
}

// Registered without ::kez::Refuses: this command ends only with 0, 1 or 2.
KEZ_SUBCOMMAND("norms",
               "the clinic's norms of a protocol (percentiles of its clients), or a test's place among them",
               norms);

} // namespace norms_command
