#include "casefile/CaseFileModel.h"

#include "core/ChoiceTables.h"
#include "core/Errors.h"
#include "model/CaseRules.h"
#include "model/NumberText.h"

#include <QDir>

#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tubalon::casefile {
namespace {

using model::CaseData;
using model::Control;
using model::ControlKind;
using model::Field;

// The banner and version line every case file starts with.
constexpr char kBanner[] = "Compatible Form Record File";
constexpr char kVersion[] = "Version 1.1,2007.07.17";
// The first record of a file this version writes: how many records follow it.
constexpr char kCountName[] = "RecordCount";
constexpr char kCountKind[] = "Ord";
constexpr char kCountProperty[] = "Value";
// Factors older files wrote were rounded to five significant digits ("0.27778" for t/h).
constexpr double kFactorTolerance = 1e-4;

const QChar kLineMark(0x25B3); // "△": starts each line of a note
const QChar kJoinMark(0x25B2); // "▲": joins the lines

// Longest line the reader takes, as the window's reader.
constexpr qsizetype kMaxLineChars = 256 * 1024;
// Longest text a one-line edit of the window holds (QLineEdit's maximum length).
constexpr qsizetype kMaxEditChars = 32767;

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A number in the 15-digit form the files use.
QString Float15(double v) {
    char buf[model::kFloat15Chars];
    return QString::fromLatin1(buf, static_cast<qsizetype>(model::FormatFloat15(v, buf)));
}

// ---- the controls of the case page, as a case file names them ----

// The classes of the window's controls, which decide the properties a record may set (None:
// a pick button, which has only Enabled).
enum class WClass : std::uint8_t { None, Edit, EditD, Label, Combo, RadioGroup, Check, Rich };

// What a named control stands for in the case; Other (labels, buttons) has no place in it.
enum class Target : std::uint8_t { Field, UnitSelector, Control, Other };

struct Component {
    WClass cls;
    Target target;
    std::uint8_t index; // the Field or Control it is, or belongs to
    bool ofField;       // index is a Field
    // How messages name it: by the caption of the label of its field or control, by its own
    // caption (radio group, check box), as a pick button ("…"), or by its object name.
    // Each but the last adds the title of its group box.
    enum class Caption : std::uint8_t { OfLabel, Own, Button, Name } caption;
};

QString TitleOf(model::Group g) {
    return Q(model::Info(g).title);
}

QString Named(const QString& caption, model::Group g) {
    return QStringLiteral("%1（%2）").arg(caption, TitleOf(g));
}

// Every named control of the case page that records can address, keyed by its name in lower
// case: the fields with their labels, unit selectors and buttons, the other controls with
// their labels and unit labels. Names are ASCII identifiers; a later entry of the same name in
// any case replaces an earlier one.
struct Page {
    struct Entry {
        QString name;
        Component c;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string, int> byName; // lower-case name → entries

    void Add(std::string_view name, Component c) {
        std::string key(name);
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        byName[key] = static_cast<int>(entries.size());
        entries.push_back({Q(name), c});
    }
    // The entry's index, -1 when the page has no control of that name.
    int Find(QStringView name) const {
        thread_local std::string key;
        key.resize(static_cast<std::size_t>(name.size()));
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t ch = name[i].unicode();
            if (ch > 0x7F) return -1;
            key[static_cast<std::size_t>(i)] = static_cast<char>(std::tolower(ch));
        }
        return Lookup(key);
    }
    int Find(std::string_view name) const {
        thread_local std::string key;
        key.assign(name);
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return Lookup(key);
    }
    int Lookup(const std::string& key) const {
        const auto at = byName.find(key);
        return at == byName.end() ? -1 : at->second;
    }

    Page() {
        using C = Component::Caption;
        for (std::size_t i = 0; i < model::kFieldCount; ++i) {
            const auto f = static_cast<Field>(i);
            const auto x = static_cast<std::uint8_t>(i);
            Add(model::Name(f), {WClass::EditD, Target::Field, x, true, C::OfLabel});
            Add(model::LabelName(f), {WClass::Label, Target::Other, x, true, C::OfLabel});
            // "DhtU" finds no label "DhtL": it is named by its own name.
            Add(model::UnitSelectorName(f), {WClass::Combo, Target::UnitSelector, x, true,
                                             f == Field::DHtD ? C::Name : C::OfLabel});
            if (!model::Info(f).button.empty())
                Add(model::Info(f).button, {WClass::None, Target::Other, x, true, C::Button});
        }
        for (std::size_t i = 0; i < model::kControlCount; ++i) {
            const auto c = static_cast<Control>(i);
            const model::ControlInfo& info = model::Info(c);
            const auto x = static_cast<std::uint8_t>(i);
            WClass cls = WClass::None;
            C caption = C::OfLabel;
            switch (info.kind) {
            case ControlKind::List:
                cls = WClass::Combo;
                break;
            case ControlKind::RadioGroup:
                cls = WClass::RadioGroup;
                caption = C::Own;
                break;
            case ControlKind::CheckBox:
                cls = WClass::Check;
                caption = C::Own;
                break;
            case ControlKind::Edit:
                cls = WClass::Edit;
                break;
            case ControlKind::Note:
                cls = WClass::Rich;
                break;
            }
            // A control's label is its name with "L" for the last letter; without one there
            // the control is named by its own name ("EditLHysysName").
            const std::string_view name = model::Name(c);
            if (caption == C::OfLabel &&
                info.label != std::string(name.substr(0, name.size() - 1)) + "L")
                caption = C::Name;
            Add(name, {cls, Target::Control, x, false, caption});
            if (!info.label.empty())
                Add(info.label, {WClass::Label, Target::Other, x, false, C::OfLabel});
            if (!info.unitLabel.empty()) {
                const std::string unit =
                    std::string(info.label.substr(0, info.label.size() - 1)) + "U";
                Add(unit, {WClass::Label, Target::Other, x, false, C::OfLabel});
            }
            if (!info.button.empty())
                Add(info.button, {WClass::None, Target::Other, x, false, C::Button});
        }
    }
};

const Page& ThePage() {
    static const Page page;
    return page;
}

// A control as the window's messages name it: the caption of its label (or its own), and the
// group box it sits in.
QString CaptionOf(const Component& c, const QString& name, const CaseData& d) {
    using C = Component::Caption;
    if (c.caption == C::Name) return name;
    if (c.ofField) {
        const auto f = static_cast<Field>(c.index);
        const model::Group g = model::Info(f).group;
        if (c.caption == C::Button) return Named(QStringLiteral("…"), g);
        return Named(Q(model::CaptionOf(d, f)), g);
    }
    const model::ControlInfo& info = model::Info(static_cast<Control>(c.index));
    if (c.caption == C::Button) return Named(QStringLiteral("…"), info.group);
    return Named(Q(info.caption), info.group);
}

// ---- records ----

// Property types, and the type each record kind requires.
enum class PType : std::uint8_t { None, String, Float, Int, Bool, Lines, Items };

PType KindType(QStringView kind) {
    if (kind == u"String") return PType::String;
    if (kind == u"Float") return PType::Float;
    if (kind == u"Ord") return PType::Int;
    if (kind == u"Enum") return PType::Bool;
    if (kind == u"Memo" || kind == u"Rich") return PType::Lines;
    if (kind == u"CheckListBox") return PType::Items;
    return PType::None;
}

enum class Prop : std::uint8_t {
    None,
    Enabled,
    Text,
    ReadOnly,
    Color,
    Exchange,
    Caption,
    ItemIndex,
    Checked,
    Lines,
    Items
};

Prop PropOf(QStringView name) {
    static const std::pair<QStringView, Prop> names[] = {
        {u"Enabled", Prop::Enabled},     {u"Text", Prop::Text},
        {u"ReadOnly", Prop::ReadOnly},   {u"Color", Prop::Color},
        {u"Exchange", Prop::Exchange},   {u"Caption", Prop::Caption},
        {u"ItemIndex", Prop::ItemIndex}, {u"Checked", Prop::Checked},
        {u"Lines", Prop::Lines},         {u"Items", Prop::Items},
    };
    // The name as the program writes it, else in any case.
    for (const auto& [n, p] : names)
        if (name == n) return p;
    for (const auto& [n, p] : names)
        if (name.size() == n.size() && name.compare(n, Qt::CaseInsensitive) == 0) return p;
    return Prop::None;
}

// The type of a property on a class of the window, None when the class does not have it.
PType TypeOf(WClass c, Prop p) {
    const bool edit = c == WClass::Edit || c == WClass::EditD;
    switch (p) {
    case Prop::Enabled:
        return PType::Bool;
    case Prop::Text:
        return edit ? PType::String : PType::None;
    case Prop::ReadOnly:
    case Prop::Color:
        return edit || c == WClass::Rich ? (p == Prop::Color ? PType::Int : PType::Bool)
                                         : PType::None;
    case Prop::Exchange:
        return c == WClass::EditD ? PType::Float : PType::None;
    case Prop::Caption:
        return c == WClass::Label || c == WClass::Check || c == WClass::RadioGroup ? PType::String
                                                                                   : PType::None;
    case Prop::ItemIndex:
        return c == WClass::Combo || c == WClass::RadioGroup ? PType::Int : PType::None;
    case Prop::Checked:
        return c == WClass::Check ? PType::Bool : PType::None;
    case Prop::Lines:
        return c == WClass::Rich ? PType::Lines : PType::None;
    case Prop::Items:
    case Prop::None:
        break;
    }
    return PType::None;
}

class Damage {
public:
    explicit Damage(const QString& source) : source_(source) {}
    [[noreturn]] void At(int line, const QString& what) const {
        const QString where = source_.isEmpty() ? QString() : source_ + QChar(' ');
        throw Error(
            QStringLiteral("项目文件已损坏：%1第%2行：%3。").arg(where).arg(line).arg(what));
    }

private:
    QString source_;
};

bool IsIdentifier(QStringView s) {
    if (s.isEmpty() || s.size() > 256) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t ch = s[i].unicode();
        const bool letter = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_';
        const bool digit = ch >= u'0' && ch <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

bool IsBlank(QStringView s) {
    for (const QChar ch : s)
        if (ch != QChar(' ') && ch != QChar('\t')) return false;
    return true;
}

// Optional blanks, sign and decimal digits, within 32 bits.
bool ToInt(QStringView v, int& out) {
    qsizetype i = 0;
    while (i < v.size() && v[i] == QChar(' '))
        ++i;
    bool neg = false;
    if (i < v.size() && (v[i] == QChar('+') || v[i] == QChar('-'))) neg = v[i++] == QChar('-');
    const qsizetype digits = i;
    qint64 n = 0;
    for (; i < v.size(); ++i) {
        const char16_t ch = v[i].unicode();
        if (ch < u'0' || ch > u'9' || n > 0x80000000LL) break;
        n = n * 10 + (ch - u'0');
    }
    if (i == digits || i != v.size() || n > (neg ? 0x80000000LL : 0x7FFFFFFFLL)) return false;
    out = static_cast<int>(neg ? -n : n);
    return true;
}

bool ToBool(QStringView v, bool& out) {
    if (v.compare(u"True", Qt::CaseInsensitive) == 0) return out = true, true;
    if (v.compare(u"False", Qt::CaseInsensitive) == 0) return out = false, true;
    return false;
}

// A note's value as the note's plain text holds it: the marks become line ends, and the
// characters a text document gives back as plain ones (no-break space, line and paragraph
// separators) become them.
QString DecodeLines(QStringView v) {
    QString s = v.toString();
    s.replace(kJoinMark, QChar('\n'));
    s.remove(kLineMark);
    for (QChar& ch : s) {
        if (ch == QChar::Nbsp)
            ch = QChar(' ');
        else if (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = QChar('\n');
    }
    return s;
}

const char16_t* LineEndName(int style) {
    return style == 0 ? u"CR LF" : style == 1 ? u"LF" : u"CR";
}

// Splits the decoded text into lines ended by CR LF, LF or CR, one of them throughout.
class LineReader {
public:
    LineReader(const QString& text, const Damage& damage) : text_(text), damage_(damage) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    int LineNo() const { return line_; }
    bool Next(QStringView& out) {
        if (AtEnd()) return false;
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != QChar('\r') && text_[pos_] != QChar('\n'))
            ++pos_;
        out = QStringView(text_).sliced(start, pos_ - start);
        ended_ = pos_ < text_.size();
        EndLine();
        return true;
    }
    // Whether the last line read was ended by a line end (not cut off by the end of the file).
    bool Ended() const { return ended_; }
    void SkipBlank() {
        while (pos_ < text_.size()) {
            const QChar ch = text_[pos_];
            if (ch == QChar(' ') || ch == QChar('\t'))
                ++pos_;
            else if (ch == QChar('\r') || ch == QChar('\n'))
                EndLine();
            else
                break;
        }
    }

private:
    void EndLine() {
        int style = -1;
        if (pos_ < text_.size() && text_[pos_] == QChar('\r')) {
            ++pos_;
            style = 2;
            if (pos_ < text_.size() && text_[pos_] == QChar('\n')) ++pos_, style = 0;
        } else if (pos_ < text_.size() && text_[pos_] == QChar('\n')) {
            ++pos_;
            style = 1;
        }
        if (style >= 0) {
            if (style_ < 0) style_ = style;
            if (style != style_)
                damage_.At(line_, QStringLiteral("行尾是 %1，与前面各行的 %2 不同")
                                      .arg(QStringView(LineEndName(style)))
                                      .arg(QStringView(LineEndName(style_))));
        }
        ++line_;
    }

    const QString& text_;
    const Damage& damage_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int style_ = -1;
    bool ended_ = false;
};

bool StartsWithBanner(QByteArrayView data) {
    const auto n = static_cast<qsizetype>(std::strlen(kBanner));
    if (data.size() < n || std::memcmp(data.data(), kBanner, static_cast<std::size_t>(n)) != 0)
        return false;
    return data.size() == n || data[n] == '\r' || data[n] == '\n';
}

struct Record {
    QStringView name, kind, prop, value;
    int line;
};

// ---- writing ----

// Control characters would break the line structure; they become blanks.
QString OneLine(QString s) {
    for (QChar& ch : s)
        if (ch.unicode() < 0x20 && ch != QChar('\t')) ch = QChar(' ');
    return s;
}

QString EncodeLines(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QChar('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        while (!line.isEmpty() && line.back().unicode() <= 0x20)
            line.chop(1);
        if (i > 0) out += kJoinMark;
        out += kLineMark;
        out += OneLine(line.toString());
    }
    return out;
}

QString BoolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

class RecordWriter {
public:
    void Line(const QString& s) {
        out_ += s;
        out_ += QLatin1String("\r\n");
    }
    void Record(std::string_view name, std::string_view kind, std::string_view prop,
                const QString& value) {
        ++records_;
        Line(Q(name));
        Line(Q(kind));
        Line(Q(prop));
        Line(value);
        Line(QString());
    }
    QString& Text() { return out_; }
    int Records() const { return records_; }

private:
    QString out_;
    int records_ = 0;
};

// The records of one item of the case, in the order the window writes them.
void WriteItem(RecordWriter& w, const CaseData& d, const model::CaseItem& item) {
    if (item.isField) {
        const Field f = item.field();
        const QString values[] = {Float15(d.Factor(f)), OneLine(Q(d.Text(f))),
                                  BoolText(d.Enabled(f)), BoolText(d.ReadOnly(f)),
                                  QString::number(d.Color(f))};
        const auto records = model::FieldRecords();
        for (std::size_t k = 0; k < records.size(); ++k)
            w.Record(item.name(), records[k].kind, records[k].property, values[k]);
        w.Record(model::UnitSelectorName(f), model::kUnitSelectorRecord.kind,
                 model::kUnitSelectorRecord.property, QString::number(d.Unit(f)));
        return;
    }
    const Control c = item.control();
    const auto records = model::RecordsOf(model::Info(c).kind);
    const auto one = [&](const QString& value) {
        w.Record(item.name(), records[0].kind, records[0].property, value);
    };
    switch (model::Info(c).kind) {
    case ControlKind::List:
    case ControlKind::RadioGroup:
        one(QString::number(d.Choice(c)));
        break;
    case ControlKind::CheckBox:
        one(BoolText(d.Choice(c) == 1));
        break;
    case ControlKind::Edit: {
        const QString values[] = {OneLine(Q(d.Text(c))), BoolText(d.Enabled(c)),
                                  BoolText(d.ReadOnly(c)), QString::number(d.Color(c))};
        for (std::size_t k = 0; k < records.size(); ++k)
            w.Record(item.name(), records[k].kind, records[k].property, values[k]);
        break;
    }
    case ControlKind::Note:
        one(EncodeLines(Q(d.Text(c))));
        break;
    }
}

} // namespace

// ---- the staged file ----

struct StagedCaseFile::Items {
    struct Item {
        Target target;
        std::uint8_t index;
        Prop prop;
        std::string text;
        int number = 0;
        bool flag = false;
        double factor = 1;
    };
    std::vector<Item> list;
    MaterialTables materials;
};

std::string WriteCaseFile(const CaseData& d) {
    RecordWriter w;
    w.Text().reserve(12 * 1024);
    const auto items = model::CaseFileOrder();
    for (const model::CaseItem& item : items.first(model::kOriginalCaseItemCount))
        WriteItem(w, d, item);
    // The items added after the original format (the kettle's agitator and batch, the outer
    // surface, the allowed pressure drops, the hairpins): each written only when it is not as
    // on a fresh page, so that other cases keep the records older versions read and write.
    // The fluid's library link likewise, as a block of its own.
    static const CaseData freshCase;
    int count = w.Records();
    const auto block = [&](std::span<const model::CaseItem> part, const CaseData& freshPage) {
        RecordWriter later, fresh;
        for (const model::CaseItem& item : part) {
            WriteItem(later, d, item);
            WriteItem(fresh, freshPage, item);
        }
        if (later.Text() == fresh.Text()) return;
        w.Text() += later.Text();
        count += later.Records();
    };
    for (std::size_t i = model::kOriginalCaseItemCount; i < model::kLinkedFluidCaseItem; ++i)
        block(items.subspan(i, 1), freshCase);
    block(items.subspan(model::kLinkedFluidCaseItem,
                        model::kFinsCaseItem - model::kLinkedFluidCaseItem),
          freshCase);
    // The fins and tubes against a fresh page of the case's shape: the other shapes disable
    // them, which alone writes nothing.
    CaseData freshShape;
    freshShape.SetShape(d.shape());
    model::ApplyShapeRule(freshShape);
    block(items.subspan(model::kFinsCaseItem), freshShape);
    // The head, and the record count that lets a reader tell a complete file from a cut one.
    RecordWriter head;
    head.Line(QLatin1String(kBanner));
    head.Line(QLatin1String(kVersion));
    head.Line(QString());
    head.Record(kCountName, kCountKind, kCountProperty, QString::number(count));
    w.Text().prepend(head.Text());
    if (FirstNonGbk(w.Text()) >= 0) {
        // Refused before anything is written: GBK would turn the character into "?".
        const Page& page = ThePage();
        for (const model::CaseItem& item : model::CaseFileOrder()) {
            RecordWriter one;
            WriteItem(one, d, item);
            const qsizetype at = FirstNonGbk(one.Text());
            if (at < 0) continue;
            const QString name = Q(item.name());
            const int at2 = page.Find(name);
            const Component component = at2 >= 0 ? page.entries[at2].c : Component{};
            throw Error(QStringLiteral("无法保存：%1中的字符%2不能以 GBK 编码保存，"
                                       "请删去或换掉这个字符。")
                            .arg(CaptionOf(component, name, d), DescribeChar(one.Text(), at)));
        }
    }
    QStringEncoder enc("GBK");
    const QByteArray bytes = enc.encode(w.Text());
    return bytes.toStdString();
}

CaseFileRead ReadCaseFile(std::string_view bytes, const CaseData& target,
                          const MaterialTables& materials, std::string_view source) {
    CaseFileRead out;
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QByteArrayView body =
        data.startsWith("\xEF\xBB\xBF") ? QByteArrayView(data).sliced(3) : QByteArrayView(data);
    if (!StartsWithBanner(body)) return out;
    const QString src = Q(source);
    try {
        if (data.size() > kMaxTextFileBytes)
            throw Error(QStringLiteral("%1太大（超过8 MB），不是有效的项目文件。")
                            .arg(src.isEmpty() ? QStringLiteral("项目文件")
                                               : QStringLiteral("文件“%1”").arg(src)));
        const Damage damage(src);
        if (const qsizetype at = FirstControlByte(data); at >= 0)
            damage.At(LineOfOffset(data, at), QStringLiteral("含有控制字符，不是文本"));
        qsizetype bad = -1;
        const std::optional<TextEncoding> encoding = DetectEncoding(data, &bad);
        if (!encoding)
            damage.At(LineOfOffset(data, bad),
                      QStringLiteral("含有无法识别的字符（既不是 GBK 也不是 UTF-8 编码）"));

        const QString text = DecodeText(data, *encoding);
        LineReader in(text, damage);
        QStringView line;
        in.Next(line); // banner
        in.Next(line); // version, not checked
        in.Next(line); // empty

        std::vector<Record> records;
        for (;;) {
            in.SkipBlank();
            if (in.AtEnd()) break;
            Record r;
            r.line = in.LineNo();
            QStringView* parts[] = {&r.name, &r.kind, &r.prop, &r.value};
            for (QStringView* p : parts) {
                if (!in.Next(*p)) damage.At(r.line, QStringLiteral("记录不完整"));
                if (p->size() > kMaxLineChars) damage.At(in.LineNo() - 1, QStringLiteral("行太长"));
            }
            // A value cut off by the end of the file is not the value that was written.
            if (!in.Ended())
                damage.At(in.LineNo() - 1, QStringLiteral("记录不完整（文件在这一行中断）"));
            // The record's empty line; anything else there means the lines have slipped.
            if (in.Next(line) && !IsBlank(line))
                damage.At(in.LineNo() - 1,
                          QStringLiteral("“%1”处应是记录之间的空行").arg(line.left(40)));
            if (!IsIdentifier(r.name))
                damage.At(r.line, QStringLiteral("“%1”不是控件名").arg(r.name.left(40)));
            if (KindType(r.kind) == PType::None)
                damage.At(r.line + 1, QStringLiteral("“%1”不是记录类型").arg(r.kind.left(40)));
            if (!IsIdentifier(r.prop))
                damage.At(r.line + 2, QStringLiteral("“%1”不是属性名").arg(r.prop.left(40)));
            records.push_back(r);
        }

        const int lastLine = in.LineNo() - 1;
        // A file of this version starts with its record count; one without it was written by
        // an earlier version.
        const bool counted =
            !records.empty() &&
            records.front().name.compare(QLatin1String(kCountName), Qt::CaseInsensitive) == 0;
        const std::span<const Record> body =
            std::span<const Record>(records).subspan(counted ? 1 : 0);

        auto items = std::make_shared<StagedCaseFile::Items>();
        items->materials = materials;
        items->list.reserve(body.size());
        const Page& page = ThePage();
        // Each record once: the line of every name and property seen (0: none yet), by the
        // page's entry and the property.
        constexpr int kProps = static_cast<int>(Prop::Items) + 1;
        std::vector<int> seen(page.entries.size() * kProps, 0);
        const auto key = [&](int entry, Prop prop) {
            return static_cast<std::size_t>(entry) * kProps + static_cast<std::size_t>(prop);
        };
        // Each field's factor and unit position, to be checked against each other.
        struct FieldUnit {
            double factor = 0;
            int unit = -1;
            int line = 0;
        };
        std::array<FieldUnit, model::kFieldCount> units{};
        for (const Record& r : body) {
            const int entry = page.Find(r.name);
            if (entry < 0)
                damage.At(r.line,
                          QStringLiteral("“%1”不是项目文件中的控件名").arg(r.name.left(40)));
            const QString& name = page.entries[static_cast<std::size_t>(entry)].name;
            const Component& c = page.entries[static_cast<std::size_t>(entry)].c;
            const Prop prop = PropOf(r.prop);
            const PType type = TypeOf(c.cls, prop);
            if (type == PType::None || type != KindType(r.kind))
                damage.At(r.line + 2, QStringLiteral("“%1”没有 %2 类型的属性“%3”")
                                          .arg(name, r.kind.left(40), r.prop.left(40)));

            StagedCaseFile::Items::Item s{c.target, c.index, prop, {}, 0, false, 1};
            const int at = r.line + 3;
            const auto what = [&] {
                return CaptionOf(c, name, target) + QChar(' ') + r.prop.toString();
            };
            switch (type) {
            case PType::Int:
                if (!ToInt(r.value, s.number))
                    damage.At(at, QStringLiteral("%1 的值“%2”不是有效的整数").arg(what(), r.value));
                if (prop == Prop::ItemIndex) {
                    int n = 0;
                    if (c.target == Target::UnitSelector) {
                        n = static_cast<int>(
                            model::UnitsOf(model::Info(static_cast<Field>(c.index)).unit)
                                .items.size());
                    } else {
                        const model::ControlInfo& info = model::Info(static_cast<Control>(c.index));
                        n = info.source == model::ItemSource::PipeMaterials
                                ? static_cast<int>(materials.pipe.size())
                            : info.source == model::ItemSource::Insulation
                                ? static_cast<int>(materials.insulation.size())
                                : static_cast<int>(info.items.size());
                    }
                    // -1 (no choice) only for a list without items.
                    if (s.number < (n == 0 ? -1 : 0) || s.number >= std::max(n, 0))
                        damage.At(at, QStringLiteral("%1 的值 %2 超出范围 0～%3")
                                          .arg(what())
                                          .arg(s.number)
                                          .arg(n - 1));
                }
                break;
            case PType::Bool:
                if (!ToBool(r.value, s.flag))
                    damage.At(at,
                              QStringLiteral("%1 的值“%2”不是 True 或 False").arg(what(), r.value));
                break;
            case PType::Float: {
                long double x = 0;
                const QByteArray utf8 = r.value.toUtf8();
                const bool number = model::ParseNumber(
                    model::TrimBlanks(
                        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))),
                    x);
                s.factor = static_cast<double>(x);
                if (!number || !std::isfinite(s.factor))
                    damage.At(at, QStringLiteral("%1 的值“%2”不是有效的数字").arg(what(), r.value));
                if (!(s.factor > 0))
                    damage.At(at, QStringLiteral("%1 的值“%2”不是有效的单位换算系数（必须是正数）")
                                      .arg(what(), r.value));
                break;
            }
            case PType::Lines:
                s.text = DecodeLines(r.value).toStdString();
                break;
            case PType::String:
                s.text = r.value.left(kMaxEditChars).toString().toStdString();
                break;
            case PType::Items:
            case PType::None:
                break;
            }
            int& first = seen[key(entry, prop)];
            if (first > 0)
                damage.At(
                    r.line,
                    QStringLiteral("“%1 %2”的记录重复（第%3行已有）").arg(name, r.prop).arg(first));
            first = r.line;
            if (c.target == Target::Field && prop == Prop::Exchange) {
                units[c.index].factor = s.factor;
                units[c.index].line = r.line + 3;
            }
            if (c.target == Target::UnitSelector && prop == Prop::ItemIndex)
                units[c.index].unit = s.number;
            // Kept only what the case has a place for; the rest was checked above.
            const bool kept = c.target == Target::Field || c.target == Target::Control ||
                              (c.target == Target::UnitSelector && prop == Prop::ItemIndex);
            if (kept && prop != Prop::Caption) items->list.push_back(std::move(s));
        }
        if (counted) {
            const Record& r = records.front();
            int n = -1;
            if (!ToInt(r.value, n) || n < 0)
                damage.At(r.line + 3,
                          QStringLiteral("记录数“%1”不是有效的数").arg(r.value.left(40)));
            if (static_cast<std::size_t>(n) != body.size())
                damage.At(lastLine, QStringLiteral("文件不完整或有多余的记录：应有 %1 条记录，"
                                                   "实际有 %2 条")
                                        .arg(n)
                                        .arg(body.size()));
        }
        // Every record of the original format is there; an item added later (the agitator's)
        // is there whole or not at all and then starts fresh.
        const auto items0 = model::CaseFileOrder();
        for (std::size_t i = 0; i < items0.size(); ++i) {
            std::vector<std::pair<std::string_view, std::string_view>> wanted;
            const model::CaseItem& item = items0[i];
            if (item.isField) {
                for (const model::StoredRecord& rec : model::FieldRecords())
                    wanted.emplace_back(item.name(), rec.property);
                wanted.emplace_back(model::UnitSelectorName(item.field()),
                                    model::kUnitSelectorRecord.property);
            } else {
                for (const model::StoredRecord& rec :
                     model::RecordsOf(model::Info(item.control()).kind))
                    wanted.emplace_back(item.name(), rec.property);
            }
            std::size_t present = 0;
            QString missing;
            for (const auto& [name, prop] : wanted) {
                const int entry = page.Find(name);
                if (entry >= 0 && seen[key(entry, PropOf(Q(prop)))] > 0)
                    ++present;
                else if (missing.isEmpty())
                    missing = Q(name) + QChar(' ') + Q(prop);
            }
            const bool later = i >= model::kOriginalCaseItemCount;
            if (present < wanted.size() && !(later && present == 0))
                damage.At(lastLine, QStringLiteral("缺少“%1”的记录（文件不完整）").arg(missing));
        }
        // The number a field shows is its text in the unit selected: the factor stored with
        // it must be that unit's.
        for (std::size_t i = 0; i < model::kFieldCount; ++i) {
            const FieldUnit& u = units[i];
            if (u.unit < 0) continue; // a later item the file does not hold
            const auto f = static_cast<Field>(i);
            const model::UnitList& list = model::UnitsOf(model::Info(f).unit);
            const double want = list.items[static_cast<std::size_t>(u.unit)].value;
            if (std::abs(u.factor - want) > kFactorTolerance * want)
                damage.At(u.line,
                          QStringLiteral("%1的单位换算系数 %2 与所选单位“%3”的 %4 不符")
                              .arg(Named(Q(model::CaptionOf(target, f)), model::Info(f).group))
                              .arg(Float15(u.factor),
                                   Q(list.items[static_cast<std::size_t>(u.unit)].unit),
                                   Float15(want)));
        }
        out.verdict = CaseFileRead::Verdict::Staged;
        out.staged.encoding_ = *encoding;
        out.staged.items_ = std::move(items);
    } catch (const Error& e) {
        out.verdict = CaseFileRead::Verdict::Damaged;
        out.message = e.what();
    }
    return out;
}

void StagedCaseFile::ApplyTo(CaseData& d) const {
    if (!items_) return;
    // Another case: what the modes and shapes of the last one left behind goes.
    d.ForgetStashes();
    // What an older file lacks starts fresh; the records of a newer one then set it.
    for (const model::CaseItem& item :
         model::CaseFileOrder().subspan(model::kOriginalCaseItemCount))
        d.Reset(item);
    for (const Items::Item& s : items_->list) {
        if (s.target == Target::UnitSelector) {
            d.SetUnitIndex(static_cast<Field>(s.index), s.number);
            continue;
        }
        // The records a field and a control share.
        const auto shared = [&d, &s](auto id) {
            switch (s.prop) {
            case Prop::Text:
            case Prop::Lines:
                d.SetText(id, s.text);
                return true;
            case Prop::Enabled:
                d.SetEnabled(id, s.flag);
                return true;
            case Prop::ReadOnly:
                d.SetReadOnly(id, s.flag);
                return true;
            case Prop::Color:
                d.SetColor(id, s.number);
                return true;
            default:
                return false;
            }
        };
        if (s.target == Target::Field) {
            const auto f = static_cast<Field>(s.index);
            if (s.prop == Prop::Exchange)
                d.SetFactor(f, s.factor);
            else
                shared(f);
            continue;
        }
        const auto c = static_cast<Control>(s.index);
        if (shared(c)) continue;
        switch (s.prop) {
        case Prop::ItemIndex: {
            const model::ItemSource source = model::Info(c).source;
            if (source != model::ItemSource::Own && s.number >= 0) {
                const auto& table = source == model::ItemSource::PipeMaterials
                                        ? items_->materials.pipe
                                        : items_->materials.insulation;
                d.SetMaterial(c, s.number, table[static_cast<std::size_t>(s.number)]);
                break;
            }
            if (model::Info(c).kind == ControlKind::RadioGroup) {
                // A changed index reacts as a click.
                if (d.Choice(c) == s.number) break;
                d.SetChoice(c, s.number);
                if (c == Control::FlowType) d.memory.flowChanged = true;
                if (c == Control::LayType) model::ApplyPlacementRule(d);
            } else {
                d.SetChoice(c, s.number);
            }
            break;
        }
        case Prop::Checked:
            // A changed tick reacts as a click.
            if ((d.Choice(c) == 1) == s.flag) break;
            d.SetChoice(c, s.flag ? 1 : 0);
            if (c == Control::CBAuto) model::ApplyAutoPipesRule(d);
            break;
        default:
            break;
        }
    }
    // A file without the fins and tubes (written without them, or as a fresh page of its shape
    // had them): they stand as on a fresh page of the case's shape.
    const auto fins = model::CaseFileOrder().subspan(model::kFinsCaseItem);
    const bool held = std::any_of(items_->list.begin(), items_->list.end(), [&](const auto& s) {
        return std::any_of(fins.begin(), fins.end(), [&](const model::CaseItem& item) {
            return item.index == s.index &&
                   (item.isField ? s.target == Target::Field || s.target == Target::UnitSelector
                                 : s.target == Target::Control);
        });
    });
    if (!held) {
        CaseData fresh;
        fresh.SetShape(d.shape());
        model::ApplyShapeRule(fresh);
        for (const model::CaseItem& item : fins)
            d.Reset(item, fresh);
    }
}

MaterialTables ShippedMaterials() {
    const auto table = [](Control c) {
        std::vector<model::Material> out;
        for (const QString& item : ItemsOf(c))
            out.push_back(MaterialOf(item));
        return out;
    };
    return {table(Control::SmD), table(Control::PmD)};
}

QString NotCaseFileMessage(const QString& file) {
    return QStringLiteral("文件“%1”不是项目文件（第一行不是“%2”），没有打开。")
        .arg(QDir::toNativeSeparators(file), QLatin1String(kBanner));
}

QString Utf8CaseQuestion(const QString& file) {
    return QStringLiteral("文件“%1”是 UTF-8 编码的（可能被别的编辑器保存过），"
                          "项目文件本应是 GBK 编码。\n要读入它吗？读入后再保存，"
                          "这个文件将以 GBK 编码写回。")
        .arg(QDir::toNativeSeparators(file));
}

QString ImplausibleInputsIntro(const QString& file) {
    return QStringLiteral("项目文件“%1”中有不合理的输入：").arg(QDir::toNativeSeparators(file));
}

} // namespace tubalon::casefile
