/*
 * Tests the client features against a new database installed for each case. The areas covered are
 * the list query's name filter, administrator mode and sort keys, the metric and imperial
 * conversion of height and mass, the mandatory-field messages in two languages, and inserting,
 * loading and updating a client record. Each case adds its own clients through addClient and reads
 * them back through listNames or loadClient. Results therefore depend only on what the case itself
 * wrote, plus the built-in System Administrator row. init installs and opens the database before
 * each case, and cleanup releases the connection before the installation, so no case sees another
 * case's rows.
 */
#include "clients/client_list_query.h"
#include "clients/client_store.h"
#include "clients/client_validation.h"
#include "clients/country_names.h"
#include "clients/measures.h"
#include "data/database.h"
#include "data/unix_time.h"
#include "settings/interface_language.h"

#include "backend_databases.h"
#include "client_and_protocol_rows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// The client list as "First Last" texts in the order the statement returns them.
QStringList listNames(const QSqlDatabase& db, const ClientListRequest& request) {
    QSqlQuery query(db);
    // An empty text from execBound means the statement ran; anything else is the database's error.
    const QString error = execBound(query, buildClientListQuery(request, SqlDialect::of(db)));
    // On failure the list holds one entry with the error, so a QCOMPARE against the expected names
    // prints the database's message instead of a bare empty list.
    if (!error.isEmpty())
        return {QStringLiteral("ERROR: ") + error};
    QStringList names;
    // Each row becomes the first name, a space and the last name, so "Zed" and "50% Off" compare
    // as "Zed 50% Off".
    while (query.next())
        names << query.value("First Name").toString() + ' ' + query.value("Last Name").toString();
    return names;
}

} // namespace

// Every case runs on SQLite and on a database server (see the main below).
class TestClientsCore : public QObject {
    Q_OBJECT

    Backend m_backend;
    // Held by reference, not owned; each case asks it for a new installed database of m_backend's
    // kind.
    BackendDatabases& m_databases;
    // Owns the database of the running case; init replaces it, and cleanup releases it only after
    // the connection is gone.
    std::unique_ptr<InstalledDatabase> m_installed;
    // Connection named "clients-core" onto m_installed's database file; it is valid only between
    // init and cleanup.
    QSqlDatabase m_db;

public:
    TestClientsCore(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void init() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        // Every case starts on a new installation, so rows added by one case never reach the next.
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        m_db = openDatabase("clients-core", m_installed->databaseFile());
        QVERIFY(m_db.isOpen());
    }
    void cleanup() {
        // The handle is dropped before the named connection is closed, so no copy of it is still
        // alive when the connection goes; the installation is released only after both.
        m_db = QSqlDatabase();
        closeDatabase("clients-core");
        m_installed.reset();
    }

    void searchTextIsALiteralCaseInsensitiveSubstring_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // An empty search text filters nothing: the administrator row comes first, and the added
        // clients follow in the order they were added.
        QTest::newRow("empty lists all")
            << "" << QStringList{"System Administrator", "Anna Smith",  "Dan Brand",      "Joan O'Neil",
                                 "Zed 50% Off",          "Ann_a Under", "Back\\Slash Man"};
        // Every name containing "an" in any case matches, e.g. "Dan Brand" and "Back\\Slash Man";
        // "System Administrator" has no adjacent "an", so it drops out.
        QTest::newRow("an in any case")
            << "AN"
            << QStringList{"Anna Smith", "Dan Brand", "Joan O'Neil", "Ann_a Under", "Back\\Slash Man"};
        QTest::newRow("matches last name") << "smi" << QStringList{"Anna Smith"};
        QTest::newRow("quote") << "o'n" << QStringList{"Joan O'Neil"};
        QTest::newRow("percent is literal") << "50%" << QStringList{"Zed 50% Off"};
        // As a LIKE wildcard a lone % would match every row; here it matches only the name that
        // holds a real percent sign.
        QTest::newRow("lone percent") << "%" << QStringList{"Zed 50% Off"};
        // As a wildcard, "_" would also match "na" in "Anna Smith" and more; only "Ann_a Under"
        // holds the literal pair "n_".
        QTest::newRow("underscore is literal") << "n_" << QStringList{"Ann_a Under"};
        // The C++ text is k\s; it must match the backslash itself rather than act as an escape for
        // s.
        QTest::newRow("backslash is literal") << "k\\s" << QStringList{"Back\\Slash Man"};
        QTest::newRow("no match") << "qq" << QStringList{};
    }
    void searchTextIsALiteralCaseInsensitiveSubstring() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // The names carry the quote, %, _ and backslash that the rows probe; every insert must
        // return a new positive id.
        for (auto [first, last] : {std::pair{"Anna", "Smith"},
                                   {"Dan", "Brand"},
                                   {"Joan", "O'Neil"},
                                   {"Zed", "50% Off"},
                                   {"Ann_a", "Under"},
                                   {"Back\\Slash", "Man"}})
            QVERIFY(addClient(m_db, first, last) > 0);
        // Not administrator mode, with the typed search text; the other request fields stay at
        // their defaults.
        QCOMPARE(listNames(m_db, {false, typed}), expected);
    }

    void administratorModeListsObjectiveOneOnly() {
        addClient(m_db, "Anna", "Smith");
        // The last argument gives objective 1, the one administrator mode lists, so Hanna Boss
        // joins System Administrator while Anna Smith stays out.
        addClient(m_db, "Hanna", "Boss", 1);
        QCOMPARE(listNames(m_db, {true, ""}), (QStringList{"System Administrator", "Hanna Boss"}));
        // The name filter narrows administrators only; it must not reach athletes via the OR.
        QCOMPARE(listNames(m_db, {true, "ann"}), QStringList{"Hanna Boss"});
    }

    void sortsByEachKeyAndOrder() {
        // Three clients with objective 2 and group names in mixed case; only Bob and Cid get
        // tests, 3 and 1.
        const qint64 anna = addClient(m_db, "anna", "Zulu", 2, "b-team");
        const qint64 bob = addClient(m_db, "Bob", "young", 2, "A-team");
        const qint64 cid = addClient(m_db, "Cid", "Xeno", 2, "c-team");
        QCOMPARE(addTests(m_db, bob, 3), QString());
        QCOMPARE(addTests(m_db, cid, 1), QString());
        using K = ClientSortKey;
        using O = ClientSortOrder;
        // Descending test count puts Bob (3) before Cid (1); anna and the administrator have none,
        // so only the first two rows are checked.
        QCOMPARE(listNames(m_db, {false, "", K::TestCount, O::Descending}).mid(0, 2),
                 (QStringList{"Bob young", "Cid Xeno"}));
        // Sorting ignores case: Administrator, Xeno, young, Zulu ascending; by code points, the
        // lower-case young would fall after Zulu.
        QCOMPARE(listNames(m_db, {false, "", K::LastName, O::Ascending}),
                 (QStringList{"System Administrator", "Cid Xeno", "Bob young", "anna Zulu"}));
        // Descending first names System, Cid, Bob, anna show again that case is ignored; by code
        // points, anna would lead.
        QCOMPARE(listNames(m_db, {false, "", K::FirstName, O::Descending}),
                 (QStringList{"System Administrator", "Cid Xeno", "Bob young", "anna Zulu"}));
        // Groups A-team, b-team and c-team come in case-insensitive order; mid(1) leaves the first
        // row out of the comparison.
        QCOMPARE(listNames(m_db, {false, "", K::GroupTeam, O::Ascending}).mid(1),
                 (QStringList{"Bob young", "anna Zulu", "Cid Xeno"}));
        // Cid was added last, so its id is the largest.
        QCOMPARE(listNames(m_db, {false, "", K::UserId, O::Descending}).first(), QString("Cid Xeno"));

        QSqlQuery query(m_db);
        // The filter "anna" matches only anna Zulu, whose row must expose the id, test count and
        // group under these exact column names.
        QCOMPARE(execBound(query, buildClientListQuery({false, "anna"}, SqlDialect::of(m_db))), QString());
        QVERIFY(query.next());
        QCOMPARE(query.value("UserID").toLongLong(), anna);
        QCOMPARE(query.value("Test Count").toInt(), 0);
        QCOMPARE(query.value("Group/Team").toString(), QString("b-team"));
    }

    void measuresConvertBothWays_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("heightMain");
        QTest::addColumn<int>("heightInches");
        QTest::addColumn<int>("mass");
        QTest::addColumn<int>("storedHeight");
        QTest::addColumn<int>("storedMass");
        QTest::addColumn<int>("metricHeightShown");
        // The unit system travels through the data table as an int and is cast back in the test.
        const int metric = int(UnitSystem::Metric), imperial = int(UnitSystem::Imperial);
        // Metric figures are stored times ten: 180 cm as 1800 and 75 kg as 750.
        QTest::newRow("180 cm 75 kg") << metric << 180 << 0 << 75 << 1800 << 750 << 180;
        QTest::newRow("6 ft 0 in 150 lb") << imperial << 6 << 0 << 150 << 1829 << 680 << 182;
        // The stored values need not be the nearest tenths; what counts is that 1804 and 4 load
        // back as 5 ft 11 in and 1 lb.
        QTest::newRow("5 ft 11 in 1 lb") << imperial << 5 << 11 << 1 << 1804 << 4 << 180;
        QTest::newRow("zero") << imperial << 0 << 0 << 0 << 0 << 0 << 0;
        // 255 ft 11 in and 999 lb are the upper bounds this table uses;
        // everyWholeInchAndPoundSurvivesTheRoundTrip walks the same range.
        QTest::newRow("largest imperial") << imperial << 255 << 11 << 999 << 78034 << 4531 << 7803;
    }
    void measuresConvertBothWays() {
        QFETCH(int, system);
        QFETCH(int, heightMain);
        QFETCH(int, heightInches);
        QFETCH(int, mass);
        QFETCH(int, storedHeight);
        QFETCH(int, storedMass);
        QFETCH(int, metricHeightShown);
        const auto units = UnitSystem(system);
        const DisplayedMeasures typed{heightMain, heightInches, mass};
        const StoredMeasures stored = storedFromDisplayed(units, typed);
        QCOMPARE(storedInteger(stored.height), storedHeight);
        QCOMPARE(storedInteger(stored.mass), storedMass);
        // Shown again from the truncated stored values, the typed figures come back.
        const StoredMeasures reloaded{double(storedHeight), double(storedMass)};
        QCOMPARE(displayedFromStored(units, reloaded), typed);
        // In every row the metric height shown is the stored tenths with the last digit dropped,
        // e.g. 1829 shows as 182 and 78034 as 7803.
        QCOMPARE(displayedFromStored(UnitSystem::Metric, reloaded).heightMain, metricHeightShown);
    }

    void everyWholeInchAndPoundSurvivesTheRoundTrip() {
        // The factors are not exact in binary; a stored value just under a whole tenth would
        // show one unit less after reloading.
        for (int inches = 0; inches < 256 * 12; ++inches) {
            // The mass cycles through 0 to 999 pounds as inches rise, so every pound value is
            // covered along with every foot-and-inch pair up to 255 ft 11 in.
            const DisplayedMeasures typed{inches / 12, inches % 12, inches % 1000};
            const StoredMeasures stored = storedFromDisplayed(UnitSystem::Imperial, typed);
            // The reload goes through the integer the database would hold, not the exact double.
            const StoredMeasures reloaded{double(storedInteger(stored.height)),
                                          double(storedInteger(stored.mass))};
            QCOMPARE(displayedFromStored(UnitSystem::Imperial, reloaded), typed);
        }
    }

    void mandatoryFieldsAreCheckedInOrder() {
        {
            // The Chinese translation object lives only in this block; the English one installed
            // after it decides the wording of the checks below.
            InterfaceTranslation chinese;
            QVERIFY(chinese.install(InterfaceLanguage::Chinese));
            // Fields are checked first name, then last name, then objective; an objective of -1 is
            // reported missing, while 0 passes.
            QCOMPARE(missingMandatoryField("", "", -1)->caption, QString("未输入名字"));
            QCOMPARE(missingMandatoryField("A", "", -1)->caption, QString("未输入姓"));
            const auto objective = missingMandatoryField("A", "B", -1);
            QCOMPARE(objective->caption, QString("未选择目的"));
            QVERIFY2(objective->text.contains(QString("“目的”")), qPrintable(objective->text));
            QVERIFY(!missingMandatoryField("A", "B", 0));
        }
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        // An empty first name is reported even when the last name and objective are set.
        QCOMPARE(missingMandatoryField("", "B", 0)->caption, QString("First Name not entered"));
        QCOMPARE(missingMandatoryField("A", "B", -1)->text,
                 QString("The 'Objective' field is required to add a new user: please select the "
                         "objective (purpose for using the KEZ) and try again."));
    }

    void insertKeepsTypedTextAndLocalBirthDate() {
        ClientRecord record;
        record.creation = ToUnixSeconds(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        record.gender = 0;
        record.firstName = "D'Arcy";
        // The quote and the LIKE wildcards must be stored and loaded back verbatim.
        record.lastName = "100% _pure_";
        // The birth date is the new-client default; its stored seconds are checked below against a
        // fixed value.
        record.dateOfBirth = ToUnixSeconds(newClientDefaultBirth());
        record.objectiveId = 2;
        record.height = 1829;
        record.mass = 680;
        record.occupation = "coach";
        record.email = "a@b.c";
        // Peeking does not take the id: the insert that follows must receive the same one.
        const NextClientId next = peekNextClientId(m_db);
        QCOMPARE(next.error, QString());
        const InsertedClient inserted = insertClient(m_db, record);
        QCOMPARE(inserted.error, QString());
        QCOMPARE(inserted.id, next.id);

        const ClientLookup loaded = loadClient(m_db, inserted.id);
        QVERIFY(loaded.found);
        // With the id copied in, the loaded record must equal the written one in every compared
        // field.
        record.id = inserted.id;
        QCOMPARE(loaded.record, record);
        QCOMPARE(loaded.record.dateOfBirth, std::int64_t(315539797));
        // Country was never set on the record and loads as 0.
        QCOMPARE(loaded.record.country, 0);
        // Spare columns that the record does not carry must read back as an empty text and 0.
        QSqlQuery spare(m_db);
        QVERIFY(spare.exec(
            QString("select client_SPARE_TEXT, client_SPARE_INT from clients where client_UNID = %1")
                .arg(inserted.id)));
        QVERIFY(spare.next());
        QCOMPARE(spare.value(0).toString(), QString(""));
        QCOMPARE(spare.value(1).toInt(), 0);
    }

    void updateChangesTheRowButNotItsCreation() {
        const qint64 id = addClient(m_db, "Old", "Name");
        ClientRecord changed = loadClient(m_db, id).record;
        const std::int64_t creation = changed.creation;
        changed.firstName = "New";
        // 196 is the last country position, the size of countryNames.
        changed.country = 196;
        changed.gender = 0;
        // creation is moved on by 99 seconds, but updateClient must not write it.
        changed.creation = creation + 99;
        QCOMPARE(updateClient(m_db, changed), QString());
        const ClientRecord reloaded = loadClient(m_db, id).record;
        QCOMPARE(reloaded.firstName, QString("New"));
        QCOMPARE(reloaded.country, 196);
        QCOMPARE(reloaded.gender, 0);
        QCOMPARE(reloaded.creation, creation);
        // An unused id such as 9999 loads with found false.
        QVERIFY(!loadClient(m_db, 9999).found);
    }

    void objectivesAndCountriesMatchTheInstalledTables() {
        const ObjectiveList objectives = loadObjectiveDescriptions(m_db);
        QCOMPARE(objectives.error, QString());
        QVERIFY(objectives.descriptions.size() > 1);
        QCOMPARE(objectives.descriptions.first(), QString("Administrator"));
        // A stored country is the editor's list position, so row n must name entry n.
        QCOMPARE(countryNames().size(), 196);
        QSqlQuery query(m_db);
        // Ids 1 to 196 are read in order and compared with the editor's names one by one.
        QVERIFY(query.exec("select country_NAME from countries where country_ID between 1 and 196 "
                           "order by country_ID"));
        QStringList stored;
        while (query.next())
            stored << query.value(0).toString();
        QCOMPARE(stored, countryNames());
    }

    void errorsComeBackInTheDatabasesWords() {
        // SQLite rejects CASCADE, so the plain drop runs only when the first one fails; one of the
        // two must succeed.
        QVERIFY(runSql(m_db, "drop table clients cascade").isEmpty() ||
                runSql(m_db, "drop table clients").isEmpty());
        // The expected fragment is each backend's own missing-table wording, so the database's
        // error text must be passed through unchanged.
        const QString missing = m_backend == Backend::SQLite ? "no such table" : "does not exist";
        QVERIFY(loadClient(m_db, 1).error.contains(missing));
        QVERIFY(insertClient(m_db, ClientRecord{}).error.contains(missing));
        // For the update, only a non-empty error text is required.
        QVERIFY(!updateClient(m_db, ClientRecord{}).isEmpty());
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestClientsCore, QCoreApplication)
#include "test_clients_core.moc"
