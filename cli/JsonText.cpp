#include "cli/JsonText.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <utility>

namespace tubalon {

void JsonText::Indent(std::size_t depth) {
    out_.append(static_cast<qsizetype>(4 * depth), ' ');
}

void JsonText::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& l = levels_.back();
    out_.append(l.empty ? "\n" : ",\n");
    l.empty = false;
    Indent(levels_.size());
}

void JsonText::Key(QStringView key) {
    Level& l = levels_.back();
    out_.append(l.empty ? "\n" : ",\n");
    l.empty = false;
    Indent(levels_.size());
    Escaped(key);
    out_.append(": ");
    afterKey_ = true;
}

void JsonText::Open(char c) {
    BeforeValue();
    out_.append(c);
    levels_.push_back({c == '[', true});
}

void JsonText::Close(char c) {
    levels_.pop_back();
    // An empty object or array keeps the line break after its opening bracket.
    out_.append('\n');
    Indent(levels_.size());
    out_.append(c);
}

void JsonText::String(QStringView s) {
    BeforeValue();
    Escaped(s);
}

void JsonText::Number(double v) {
    BeforeValue();
    if (std::isfinite(v))
        out_.append(QByteArray::number(v, 'g', QLocale::FloatingPointShortest));
    else
        out_.append("null");
}

void JsonText::Bool(bool b) {
    BeforeValue();
    out_.append(b ? "true" : "false");
}

void JsonText::Null() {
    BeforeValue();
    out_.append("null");
}

void JsonText::Value(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        Bool(v.toBool());
        return;
    case QJsonValue::Double: {
        // An integer is written as one, as QJsonValue keeps it apart from a double.
        const QCborValue c = QCborValue::fromJsonValue(v);
        if (c.isInteger()) {
            BeforeValue();
            out_.append(QByteArray::number(c.toInteger()));
        } else {
            Number(v.toDouble());
        }
        return;
    }
    case QJsonValue::String:
        String(v.toString());
        return;
    case QJsonValue::Array: {
        BeginArray();
        for (const QJsonValue& e : v.toArray())
            Value(e);
        EndArray();
        return;
    }
    case QJsonValue::Object: {
        BeginObject();
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            Key(it.key());
            Value(it.value());
        }
        EndObject();
        return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        Null();
        return;
    }
}

QByteArray JsonText::Take() {
    out_.append('\n');
    afterKey_ = false;
    levels_.clear();
    return std::exchange(out_, {});
}

void JsonText::Escaped(QStringView s) {
    static const char hex[] = "0123456789abcdef";
    out_.append('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                // A run of plain ASCII at once.
                qsizetype end = i + 1;
                while (end < s.size() && s[end].unicode() >= 0x20 && s[end].unicode() < 0x80 &&
                       s[end].unicode() != '"' && s[end].unicode() != '\\')
                    ++end;
                const qsizetype at = out_.size();
                out_.resize(at + (end - i));
                char* to = out_.data() + at;
                for (qsizetype k = i; k < end; ++k)
                    *to++ = static_cast<char>(s[k].unicode());
                i = end - 1;
                continue;
            }
            out_.append('\\');
            switch (u) {
            case '"':
                out_.append('"');
                break;
            case '\\':
                out_.append('\\');
                break;
            case '\b':
                out_.append('b');
                break;
            case '\f':
                out_.append('f');
                break;
            case '\n':
                out_.append('n');
                break;
            case '\r':
                out_.append('r');
                break;
            case '\t':
                out_.append('t');
                break;
            default:
                out_.append("u00");
                out_.append(hex[u >> 4]);
                out_.append(hex[u & 0xf]);
            }
            continue;
        }
        // UTF-8 as it stands; a lone surrogate, which has none, as \uXXXX.
        char32_t c = u;
        const bool high = u >= 0xD800 && u < 0xDC00;
        const bool low = u >= 0xDC00 && u < 0xE000;
        if (high && i + 1 < s.size() && s[i + 1].unicode() >= 0xDC00 &&
            s[i + 1].unicode() < 0xE000) {
            c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                (s[i + 1].unicode() - 0xDC00);
            ++i;
        } else if (high || low) {
            out_.append("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out_.append(hex[(u >> shift) & 0xf]);
            continue;
        }
        if (c < 0x800) {
            out_.append(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out_.append(static_cast<char>(0xE0 | (c >> 12)));
            out_.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out_.append(static_cast<char>(0xF0 | (c >> 18)));
            out_.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out_.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out_.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
    out_.append('"');
}

} // namespace tubalon
