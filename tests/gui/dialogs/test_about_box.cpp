/*
 * Checks the about dialog: its title, button and label texts, the bold italic tagline and the
 * picture's size, and that OK closes it as accepted. The SQLite version line must read as three
 * dotted numbers and match the version an in-memory connection reports.
 */
#include "dialogs/about_box.h"
#include "test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace kez;

namespace {

// The engine version the database connections report, for comparison.
QString versionSeenByTheDatabase() {
    QString version;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select sqlite_version()"), db);
            // If the open or the query fails, the empty version makes the comparison below fail.
            if (query.next())
                version = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version"));
    return version;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void showsTheVersionsWhenShown() {
        TFormAbout about;
        about.show();
        QCOMPARE(about.windowTitle(), QStringLiteral("关于 KEZ"));
        QCOMPARE(about.ButtonOK->text(), QStringLiteral("退出"));
        QCOMPARE(about.LabelEHCT->text(), QStringLiteral("eye-hand coordination trainer"));
        QVERIFY(about.LabelEHCT->font().bold() && about.LabelEHCT->font().italic());
        QCOMPARE(about.LabelVersionKEZ->text(), QStringLiteral("软件版本 KEZ Professional v1.04"));
        QCOMPARE(about.LabelVersionDB->text(), QStringLiteral("资料库版本 1.00"));

        const QString prefix = QStringLiteral("SQLite 版本 ");
        const QString engine = about.LabelVersionDBCore->text();
        QVERIFY(engine.startsWith(prefix));
        // For "SQLite 版本 3.45.1", mid drops the prefix and leaves "3.45.1".
        const QString version = engine.mid(prefix.size());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch(),
                 qPrintable(engine));
        // The same engine the program's database connections run on.
        QCOMPARE(version, versionSeenByTheDatabase());
        QCOMPARE(about.Image1->pixmap().size(), QSize(342, 224));
    }

    void okCloses() {
        TFormAbout about;
        about.show();
        QVERIFY(about.isVisible());
        about.ButtonOK->click();
        QVERIFY(!about.isVisible());
        // A click on OK ends the dialog with Accepted, not merely hiding it.
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

KEZ_TEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
