// The writer must give QJsonDocument's text exactly: a listing written with it is compared
// byte for byte with the one written before, and other tools parse it. So every case here is
// checked against what QJsonDocument writes for the same value.

#include "results/json_text_writer.h"

#include "test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace kez;

namespace {

// {"v": value} as QJsonDocument writes it.
QByteArray documentText(const QJsonValue& value) {
    return QJsonDocument(QJsonObject{{QStringLiteral("v"), value}}).toJson(QJsonDocument::Indented);
}

// Opens the object, writes the key and lets the callback write exactly one value before closing.
// endObject is needed for the closing brace and line break that toJson also writes.
template <typename Write> QByteArray writerText(Write write) {
    QByteArray text;
    JsonTextWriter json(text);
    json.beginObject();
    json.key(u"v");
    write(json);
    json.endObject();
    return text;
}

// Appends each UTF-16 unit as it is, so lone surrogates and the noncharacters at the end of the
// plane reach the writer unpaired and unchanged.
QString utf16(std::initializer_list<char16_t> units) {
    QString text;
    for (char16_t unit : units)
        text += QChar(unit);
    return text;
}

} // namespace

class TestJsonTextWriter : public QObject {
    Q_OBJECT

private slots:
    void stringsAreEscapedAsQtEscapesThem_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Reactive Go No-Go");
        // A null QString: the writer must give the same empty string text as Qt does.
        QTest::newRow("empty") << QString();
        QTest::newRow("quotes, backslash, slash") << QStringLiteral("say \"hi\" \\ a/b");
        QString controls;
        // All 32 C0 controls, 0x00 to 0x1F. DEL, added next, lies outside them and checks that the
        // writer treats it exactly as Qt does.
        for (char16_t c = 0; c < 0x20; ++c)
            controls += QChar(c);
        QTest::newRow("every control character") << controls + QChar(0x7F);
        QTest::newRow("Latin, Chinese") << QStringLiteral("José 张伟 反应时间");
        QTest::newRow("emoji (a surrogate pair)") << QStringLiteral("go 😀 🇨🇳");
        QTest::newRow("line and paragraph separators") << utf16({u'a', 0x2028, u'b', 0x2029});
        QTest::newRow("the last characters of the plane") << utf16({0xFFFD, 0xFFFE, 0xFFFF});
        // Unpaired surrogates have no UTF-8 form, so whatever bytes Qt writes for them the writer
        // must write too. These rows put the lone unit at the end, before a letter, between
        // letters and before a valid pair.
        QTest::newRow("lone high surrogate at the end") << utf16({u'a', 0xD83D});
        QTest::newRow("lone high surrogate before a letter") << utf16({0xD83D, u'a'});
        QTest::newRow("lone low surrogate") << utf16({u'a', 0xDE00, u'b'});
        QTest::newRow("two high surrogates, then a pair") << utf16({0xD83D, 0xD83D, 0xDE00});
    }
    void stringsAreEscapedAsQtEscapesThem() {
        QFETCH(QString, text);
        QCOMPARE(writerText([&](JsonTextWriter& json) { json.string(text); }), documentText(text));
        // Names are written the same way as values.
        QByteArray named;
        // The same text used as a key with a null value. toJson with no argument gives the
        // indented form, the one writerText is compared with.
        JsonTextWriter json(named);
        json.beginObject();
        json.key(text);
        json.null();
        json.endObject();
        QCOMPARE(named, QJsonDocument(QJsonObject{{text, QJsonValue::Null}}).toJson());
    }

    void numbersHaveQtsForms_data() {
        QTest::addColumn<double>("value");
        // 2^53: above it doubles are no longer spaced by one. The rows at and past it, with 1e15,
        // 1e17 and 2^63, probe whole values of growing size.
        const double limit = std::ldexp(1.0, 53);
        QTest::newRow("hit rate") << 85.71428680419922;
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("-5.5") << -5.5;
        QTest::newRow("1e21") << 1e21;
        QTest::newRow("1.2345678901234568e20 (plain is shorter)") << 123456789012345680000.0;
        QTest::newRow("-0") << -0.0;
        QTest::newRow("100") << 100.0;
        QTest::newRow("100000 (shorter with an exponent)") << 100000.0;
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("2^53") << limit;
        QTest::newRow("-2^53") << -limit;
        QTest::newRow("2^53 + 2") << limit + 2;
        QTest::newRow("1e17") << 1e17;
        QTest::newRow("2^63") << std::ldexp(1.0, 63);
        QTest::newRow("1e-7") << 1e-7;
        QTest::newRow("0.0001") << 0.0001;
        QTest::newRow("0.00012345") << 0.00012345;
        // The smallest subnormal and the largest finite double test both ends of the exponent
        // range. NaN and infinity have no JSON form, so the writer must match whatever Qt puts for
        // them.
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("largest") << std::numeric_limits<double>::max();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity();
    }
    void numbersHaveQtsForms() {
        QFETCH(double, value);
        QCOMPARE(writerText([&](JsonTextWriter& json) { json.number(value); }), documentText(value));
    }

    // Doubles of every size and precision, drawn with a fixed seed.
    void drawnNumbersHaveQtsForms() {
        // A fixed seed, so a failing value comes back on every run.
        std::mt19937_64 draw(20261214);
        // 200000 values, 50000 of each kind, since i % 4 picks the case.
        for (int i = 0; i < 200000; ++i) {
            double value = 0;
            switch (i % 4) {
            case 0: {
                // Any 64 bits read as a double, so subnormals, NaNs, infinities and every exponent
                // turn up.
                const quint64 bits = draw();
                std::memcpy(&value, &bits, sizeof value);
                break;
            }
            case 1: // any magnitude, a full mantissa
                // draw() >> 11 keeps 53 bits, a full mantissa. The exponent runs from 0 - 133 =
                // -133 to 159 - 133 = 26, so values span about 2^-133 up to just under 2^79.
                value = std::ldexp(double(draw() >> 11), int(draw() % 160) - 80 - 53);
                break;
            case 2: // three decimals, as the hit rates are stored
                // A whole number below 1e8 divided by 1000, up to 99999.999. Most such
                // three-decimal values have no exact binary form.
                value = std::round(double(draw() % 100000000)) / 1000;
                break;
            default: // near the integer limit
                // A mantissa below 2^53 is scaled by 2^-3 to 2^4 (from int(draw() % 8) - 3), then
                // divided by 1 to 7. Values land around 2^53 with fractions of many kinds.
                value = std::ldexp(double(draw() >> 11), int(draw() % 8) - 3) / (1 + draw() % 7);
            }
            const QByteArray written = writerText([&](JsonTextWriter& json) { json.number(value); });
            const QByteArray expected = documentText(value);
            // Stops at the first mismatch. It prints the value to 17 significant digits, enough to
            // tell any two doubles apart, with both texts.
            if (written != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromUtf8(written), QString::fromUtf8(expected))));
        }
    }

    void integersAreWrittenWhole_data() {
        QTest::addColumn<qint64>("value");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-1") << qint64(-1);
        // 2^53 + 1 has no double, so integer() must keep every digit, as a QJsonValue built from
        // qint64 does.
        QTest::newRow("2^53 + 1") << qint64(9007199254740993);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
    }
    void integersAreWrittenWhole() {
        QFETCH(qint64, value);
        QCOMPARE(writerText([&](JsonTextWriter& json) { json.integer(value); }), documentText(value));
    }

    // Nesting, empty containers and the document's closing line break.
    void nestingIsIndentedAsQtIndentsIt() {
        // QJsonObject writes its keys sorted, so the calls below give them in that order: a, b, c,
        // d, and id, name.
        QJsonObject inner{{"id", 5}, {"name", QJsonValue::Null}};
        QJsonArray steps{QJsonObject{{"q", 1}}, QJsonObject{}, QJsonArray{}, 2.5, "x"};
        QJsonObject whole{{"a", inner}, {"b", QJsonObject{}}, {"c", steps}, {"d", QJsonArray{}}};
        // Two equal objects, so the comma and indentation between siblings of the top array are
        // checked as well.
        const QByteArray expected = QJsonDocument(QJsonArray{whole, whole}).toJson();

        QByteArray text;
        JsonTextWriter json(text);
        json.beginArray();
        for (int i = 0; i < 2; ++i) {
            json.beginObject();
            json.key(u"a");
            json.beginObject();
            json.key(u"id");
            json.integer(5);
            json.key(u"name");
            json.null();
            json.endObject();
            json.key(u"b");
            json.beginObject();
            json.endObject();
            json.key(u"c");
            // c holds an object, an empty object, an empty array, a double and a string: one
            // element of each kind to indent.
            json.beginArray();
            json.beginObject();
            json.key(u"q");
            json.integer(1);
            json.endObject();
            json.beginObject();
            json.endObject();
            json.beginArray();
            json.endArray();
            json.number(2.5);
            json.string(u"x");
            json.endArray();
            json.key(u"d");
            json.beginArray();
            json.endArray();
            json.endObject();
        }
        json.endArray();
        QCOMPARE(text, expected);

        // An empty top array alone, to check the brackets and closing line break with nothing
        // between them.
        QByteArray empty;
        JsonTextWriter none(empty);
        none.beginArray();
        none.endArray();
        QCOMPARE(empty, QJsonDocument(QJsonArray{}).toJson());
    }
};

KEZ_TEST_GUILESS_MAIN(TestJsonTextWriter)
#include "test_json_text_writer.moc"
