#pragma once
// JSON text written straight into a byte buffer, byte for byte as QJsonDocument::toJson()
// (indented) writes the same values: the same indentation, escapes and number forms. A listing
// of a million tests is written this way without building a QJsonObject and a document per
// test, which costs several times the writing itself.

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

namespace kez {

class JsonTextWriter {
public:
    // Appends to `out`, which the caller may empty between values (its capacity is reused).
    explicit JsonTextWriter(QByteArray& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member's name. Members must come in the order QJsonObject keeps them (sorted by
    // name): that is the order of its text.
    void key(QStringView name);

    void string(QStringView text);
    void integer(qint64 value);
    // As QJsonValue(double) holds it: a whole number within +-2^53 as an integer, a value that
    // is not finite as null, any other in the shortest form that reads back the same double.
    void number(double value);
    void null();

    // Whether QJsonValue keeps `value` as an integer (a whole number within +-2^53), so that
    // number() writes it, and its reader reads it back, as one.
    static bool keepsAsInteger(double value);

private:
    // Room for `bytes` more at the end of the text, to write into; endAt() cuts off the rest.
    char* room(qsizetype bytes);
    void endAt(const char* end);
    // Where a value of at most `bytes` is written: after its member's name, or on a line of its
    // own in an array.
    char* beginValue(qsizetype bytes);
    // The separator from the member before (if any) and the indentation, written at `at`.
    char* newMember(char* at);
    void open(char bracket);
    void close(char bracket);

    QByteArray& m_out;
    // One entry per open object or array: whether it has a member yet.
    QVarLengthArray<bool, 8> m_open;
    bool m_afterKey = false;
};

} // namespace kez
