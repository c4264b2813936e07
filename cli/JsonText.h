// JSON text written member by member, byte for byte as QJsonDocument::toJson(Indented) writes
// the same document, without building the document first: the case's few hundred members cost
// more to insert into a QJsonObject than to write.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>
#include <string_view>
#include <vector>

namespace tubalon {

class JsonText {
public:
    // An object or an array; members of an object are given in the order QJsonObject keeps
    // them (keys in ascending order), each after its Key.
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(QStringView key);
    void String(QStringView s);
    void Number(double v); // a double as QJsonValue(double) holds it; not finite: null
    void Bool(bool b);
    void Null();
    // Any value, an object or an array with what it holds.
    void Value(const QJsonValue& v);

    // The document: the outermost value ended, and the line end toJson puts after it.
    QByteArray Take();

private:
    void Open(char c);
    void Close(char c);
    // Before a value: the separator and the indentation of an array element.
    void BeforeValue();
    void Indent(std::size_t depth);
    void Escaped(QStringView s);

    QByteArray out_;
    struct Level {
        bool array = false;
        bool empty = true;
    };
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace tubalon
