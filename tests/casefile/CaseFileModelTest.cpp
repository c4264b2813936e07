// Case files read into and written from the case model, without a window.
#include "casefile/CaseFileModel.h"
#include "core/Errors.h"
#include "model/CaseRules.h"
#include "model/NumberText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace tubalon;
using namespace tubalon::casefile;
using model::CaseData;
using model::Control;
using model::Field;
using model::Provenance;
using Verdict = CaseFileRead::Verdict;

namespace {

// The program's material tables (core/ChoiceTables.cpp): names and conductivities, W/(m·K).
MaterialTables Tables() {
    MaterialTables t;
    t.pipe = {{"低碳钢", 52.34},  {"不锈钢", 16.28},     {"铜", 383.79},   {"红铜(85%)", 117.47},
              {"铝黄铜", 117.47}, {"铝青铜(5%)", 82.58}, {"铝", 227.95},   {"铁", 73.27},
              {"钛", 16.75},      {"石墨", 139.56},      {"硬橡胶", 0.15}, {"聚四氟乙烯", 0.2419},
              {"聚氯乙烯", 0.14}, {"聚乙烯", 0.3291}};
    for (int i = 0; i < 20; ++i)
        t.insulation.push_back({"保温材料" + std::to_string(i), 0.03 + 0.001 * i});
    t.insulation[0] = {"岩棉板,壳", 0.033};
    return t;
}

std::string Gbk(const std::string& utf8) {
    QStringEncoder enc("GBK");
    return QByteArray(enc.encode(QString::fromStdString(utf8))).toStdString();
}

// A file of the given records (each "name|kind|prop|value") after banner and version, GBK.
std::string FileOf(const std::vector<std::string>& records, const std::string& eol = "\r\n") {
    std::string s = "Compatible Form Record File" + eol + "Version 1.1,2007.07.17" + eol + eol;
    for (const std::string& r : records) {
        std::stringstream parts(r);
        std::string part;
        while (std::getline(parts, part, '|'))
            s += part + eol;
        if (!r.empty() && r.back() == '|') s += eol; // an empty value
        s += eol;
    }
    return Gbk(s);
}

// The records of a file's bytes as "name|kind|prop|value" (UTF-8), the record count left out.
std::vector<std::string> RecordsOf(const std::string& bytes) {
    QStringDecoder dec("GBK");
    const QStringList lines =
        QString(dec.decode(QByteArray::fromStdString(bytes))).split(QStringLiteral("\r\n"));
    std::vector<std::string> out;
    for (qsizetype i = 3; i + 4 < lines.size(); i += 5) {
        if (lines[i] == "RecordCount") continue;
        out.push_back(QStringList(lines.mid(i, 4)).join('|').toStdString());
    }
    return out;
}

// A whole file of the records given, in a file of an earlier version (no record count): a
// fresh case's records first, but those the given ones replace, then the given ones in their
// order. GBK, or UTF-8 bytes as they stand.
std::string Complete(const std::vector<std::string>& given, const std::string& eol = "\r\n",
                     bool utf8 = false) {
    const auto head = [](const std::string& r) {
        const QStringList parts = QString::fromStdString(r).split('|');
        return (parts.value(0) + '|' + parts.value(2)).toLower();
    };
    std::vector<std::string> out;
    for (const std::string& r : RecordsOf(WriteCaseFile(CaseData())))
        if (std::none_of(given.begin(), given.end(),
                         [&](const std::string& g) { return head(g) == head(r); }))
            out.push_back(r);
    out.insert(out.end(), given.begin(), given.end());
    if (!utf8) return FileOf(out, eol);
    std::string s = "Compatible Form Record File" + eol + "Version 1.1,2007.07.17" + eol + eol;
    for (const std::string& r : out) {
        for (const QString& part : QString::fromStdString(r).split('|'))
            s += part.toStdString() + eol;
        s += eol;
    }
    return s;
}

// The bytes without the record count this version writes after the head.
std::string WithoutCount(std::string bytes) {
    const std::size_t at = bytes.find("RecordCount\r\n");
    if (at == std::string::npos) return bytes;
    const std::size_t end = bytes.find("\r\n\r\n", at);
    return bytes.erase(at, end + 4 - at);
}

CaseFileRead Read(const std::string& bytes, const CaseData& target = CaseData(),
                  std::string_view source = {}) {
    return ReadCaseFile(bytes, target, Tables(), source);
}

// Reads and applies into d; the message when the file is not taken.
std::string Load(CaseData& d, const std::string& bytes) {
    const CaseFileRead r = Read(bytes, d);
    if (r.verdict == Verdict::Staged) r.staged.ApplyTo(d);
    return r.verdict == Verdict::NotCaseFile ? "not a case file" : r.message;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> Examples() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(TUBALON_SOURCE_DIR) / "examples"))
        if (e.path().extension() == ".cdp") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Float15(double v) {
    char buf[model::kFloat15Chars];
    return std::string(buf, model::FormatFloat15(v, buf));
}

// Every state a case file carries, field by field and control by control.
void ExpectSameCase(const CaseData& a, const CaseData& b) {
    for (std::size_t i = 0; i < model::kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        SCOPED_TRACE(std::string(model::Name(f)));
        EXPECT_EQ(a.Text(f), b.Text(f));
        // A factor is stored in 15 digits, as the window stores it.
        EXPECT_EQ(Float15(a.Factor(f)), Float15(b.Factor(f)));
        EXPECT_EQ(a.Unit(f), b.Unit(f));
        EXPECT_EQ(a.Color(f), b.Color(f));
        EXPECT_EQ(a.ProvenanceOf(f), b.ProvenanceOf(f));
        EXPECT_EQ(a.Enabled(f), b.Enabled(f));
        EXPECT_EQ(a.ReadOnly(f), b.ReadOnly(f));
        EXPECT_NEAR(a.SI(f), b.SI(f), 1e-14 * std::fabs(a.SI(f)));
    }
    for (std::size_t i = 0; i < model::kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        SCOPED_TRACE(std::string(model::Name(c)));
        EXPECT_EQ(a.Choice(c), b.Choice(c));
        EXPECT_EQ(a.Text(c), b.Text(c));
        if (model::Info(c).kind == model::ControlKind::Edit) {
            EXPECT_EQ(a.Color(c), b.Color(c));
            EXPECT_EQ(a.Enabled(c), b.Enabled(c));
            EXPECT_EQ(a.ReadOnly(c), b.ReadOnly(c));
        }
    }
    for (const Control list : {Control::SmD, Control::TmD, Control::PmD})
        EXPECT_EQ(a.material(list), b.material(list));
}

} // namespace

TEST(CaseFileModel, FreshCaseWritesTheWindowsRecords) {
    const std::string bytes = WriteCaseFile(CaseData());
    EXPECT_EQ(bytes.rfind("Compatible Form Record File\r\nVersion 1.1,2007.07.17\r\n\r\n"
                          "RecordCount\r\nOrd\r\nValue\r\n375\r\n\r\n"
                          "FlowType\r\nOrd\r\nItemIndex\r\n0\r\n\r\n"
                          "CalTypeD\r\nOrd\r\nItemIndex\r\n0\r\n\r\n"
                          "CsminD\r\nOrd\r\nItemIndex\r\n4\r\n\r\n"
                          "EditLHysysName\r\nString\r\nText\r\n" +
                              Gbk("[未知]") + "\r\n\r\n",
                          0),
              0u);
    EXPECT_NE(bytes.find("doiD\r\nFloat\r\nExchange\r\n1\r\n\r\ndoiD\r\nString\r\nText\r\n\r\n\r\n"
                         "doiD\r\nEnum\r\nEnabled\r\nTrue\r\n\r\n"
                         "doiD\r\nEnum\r\nReadOnly\r\nFalse\r\n\r\n"
                         "doiD\r\nOrd\r\nColor\r\n-16777201\r\n\r\n"
                         "doiU\r\nOrd\r\nItemIndex\r\n0\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("CmtsD\r\nRich\r\nLines\r\n" + Gbk("△注释") + "\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("DHtD\r\nFloat\r\nExchange\r\n1\r\n\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nDhtU\r\nOrd\r\n"), std::string::npos);
    const std::string last = "LaU\r\nOrd\r\nItemIndex\r\n0\r\n\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
    // CR LF only.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
}

// Every stored example, read into a case and written back, gives its own bytes.
TEST(CaseFileModel, ExamplesReadAndWriteBackByteForByte) {
    const auto files = Examples();
    ASSERT_GE(files.size(), 7u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = Slurp(path);
        CaseData d;
        const CaseFileRead r = Read(bytes, d, path.string());
        ASSERT_EQ(r.verdict, Verdict::Staged) << r.message;
        EXPECT_EQ(r.staged.Encoding(), TextEncoding::Gbk);
        r.staged.ApplyTo(d);
        EXPECT_EQ(WriteCaseFile(d), bytes);
        // The opened case's rules change nothing a saved case holds.
        model::ApplyOpenedCaseRules(d);
        EXPECT_EQ(WriteCaseFile(d), bytes);
    }
}

TEST(CaseFileModel, ExampleValuesReachTheCase) {
    CaseData d;
    ASSERT_EQ(Load(d, Slurp(std::filesystem::path(TUBALON_SOURCE_DIR) / "examples/rating.cdp")),
              "");
    EXPECT_EQ(d.mode(), model::Mode::Rating);
    EXPECT_FALSE(d.autoPipes());
    EXPECT_EQ(d.Text(Field::doiD), "0.05");
    EXPECT_DOUBLE_EQ(d.SI(Field::doiD), 0.05);
    EXPECT_EQ(d.ProvenanceOf(Field::LaD), Provenance::Computed);
    EXPECT_TRUE(d.ReadOnly(Field::LaD));
    EXPECT_EQ(d.material(Control::TmD),
              Tables().pipe[static_cast<std::size_t>(d.Choice(Control::TmD))]);
}

// A case with every provenance, a colour the program never writes, disabled and read-only
// fields, other units and Chinese notes comes back whole and writes the same bytes.
TEST(CaseFileModel, RoundTripKeepsEveryState) {
    CaseData d;
    d.SetText(Field::WrD, "1.5");
    d.PickUnit(Field::WrD, 2); // t/h: the text converted
    d.WriteResult(Field::QrD, -83600);
    d.WriteResult(Field::WtD, 1.25, Provenance::Solved);
    d.SetColor(Field::TaD, 255); // red, as another tool may have painted it
    d.SetText(Field::TaD, "25");
    d.SetEnabled(Field::RsD, false);
    d.SetText(Field::RsD, "0.0002");
    d.SetReadOnly(Field::BpD, true);
    d.PickUnit(Field::Tr1D, 1);
    d.SetText(Field::Tr1D, "100");
    d.SetShape(model::Shape::Kettle);
    d.SetPlacement(model::Placement::Horizontal);
    d.SetMode(model::Mode::Rating);
    d.SetAutoPipes(false);
    d.SetMaterial(Control::TmD, 2, Tables().pipe[2]);
    d.SetMaterial(Control::PmD, 5, Tables().insulation[5]);
    d.SetText(Control::CmtsD, "热水，走管间\n\t第二行");
    d.SetText(Control::CmttD, "冷却水");
    d.SetText(Control::HTrD, "热流体");
    d.SetProvenance(Control::HTrD, Provenance::Computed);
    d.SetColor(Control::LatD, 12345);
    d.SetEnabled(Control::LatD, true);
    const std::string bytes = WriteCaseFile(d);
    EXPECT_NE(bytes.find("TaD\r\nOrd\r\nColor\r\n255\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(Gbk("△热水，走管间▲△\t第二行")), std::string::npos);

    CaseData e;
    ASSERT_EQ(Load(e, bytes), "");
    ExpectSameCase(d, e);
    EXPECT_EQ(e.ProvenanceOf(Field::TaD), Provenance::Input);
    EXPECT_EQ(e.Color(Field::TaD), 255);
    EXPECT_EQ(e.Color(Control::LatD), 12345);
    EXPECT_EQ(WriteCaseFile(e), bytes);
    // A new provenance forgets the odd colour.
    e.SetProvenance(Field::TaD, Provenance::Input);
    EXPECT_EQ(e.Color(Field::TaD), model::kColorWindow);
    e.WriteResult(Field::QrD, 1); // a computed field takes the computed colour over
    e.SetColor(Field::QLD, 42);
    EXPECT_TRUE(e.ClearResult(Field::QLD)); // an empty field with an odd colour still clears
    EXPECT_EQ(e.Color(Field::QLD), model::kColorWindow);
}

// Records apply in the file's order through the case's setters, with the window's reactions.
TEST(CaseFileModel, RecordsApplyAsTheWindowsSetters) {
    {
        CaseData d;
        ASSERT_EQ(Load(d, Complete({"WrD|String|Text|1.5", "WrD|Float|Exchange|0.27778",
                                    "WrU|Ord|ItemIndex|2"})),
                  "");
        EXPECT_EQ(d.Text(Field::WrD), "5.3999568003456"); // 1.5 kg/s shown in t/h
        CaseData e;
        ASSERT_EQ(Load(e, Complete({"WrD|Float|Exchange|0.27778", "WrD|String|Text|1.5",
                                    "WrU|Ord|ItemIndex|2"})),
                  "");
        EXPECT_EQ(e.Text(Field::WrD), "1.5");
        EXPECT_EQ(e.Factor(Field::WrD), 0.27778);
        EXPECT_EQ(e.Unit(Field::WrD), 2); // the selector's index is its own record
    }
    {
        // Only a change reacts; names and properties in any letter case.
        CaseData d;
        d.SetFlow(model::FlowArrangement::CoCurrent);
        ASSERT_EQ(Load(d, Complete({"flowtype|Ord|itemindex|1", "LayType|Ord|ItemIndex|0"})), "");
        EXPECT_FALSE(d.memory.flowChanged);
        EXPECT_EQ(d.lengthMeaning, model::LengthMeaning::PassLength);
        ASSERT_EQ(Load(d, Complete({"FlowType|Ord|ItemIndex|0", "LayType|Ord|ItemIndex|1"})), "");
        EXPECT_TRUE(d.memory.flowChanged);
        EXPECT_EQ(d.lengthMeaning, model::LengthMeaning::KettleLength);
    }
    {
        // The tick marks the diameters as the click does; their own records come later.
        CaseData d;
        ASSERT_EQ(Load(d, Complete({"CBAuto|Enum|Checked|False", "doiD|Enum|ReadOnly|True"})), "");
        EXPECT_FALSE(d.autoPipes());
        EXPECT_FALSE(d.BlueFont(Field::dooD));
        EXPECT_EQ(d.ProvenanceOf(Field::dooD), Provenance::Input);
        EXPECT_TRUE(d.ReadOnly(Field::doiD));
        ASSERT_EQ(Load(d, Complete({"CBAuto|Enum|Checked|True"})), "");
        EXPECT_TRUE(d.BlueFont(Field::dooD));
        EXPECT_EQ(d.ProvenanceOf(Field::dooD), Provenance::Computed);
    }
    {
        // A changed temperature text marks the mean difference due; materials come from the
        // tables; labels, buttons and captions are checked but change nothing.
        CaseData d;
        ASSERT_EQ(
            Load(d, Complete({"Tt1D|String|Text|20", "TmD|Ord|ItemIndex|1", "PmD|Ord|ItemIndex|0",
                              "SlL|String|Caption|x", "SBP1|Enum|Enabled|False",
                              "WrU|Enum|Enabled|False", "CBAuto|String|Caption|y"})),
            "");
        EXPECT_TRUE(d.memory.temperaturesChanged);
        EXPECT_EQ(d.material(Control::TmD), (model::Material{"不锈钢", 16.28}));
        EXPECT_EQ(d.Choice(Control::TmD), 1);
        EXPECT_EQ(WriteCaseFile(d).find("SBP1"), std::string::npos);
    }
    {
        // A note's marks become line ends; a no-break space (from a UTF-8 file) a blank, as
        // the note's plain text gives it.
        CaseData d;
        ASSERT_EQ(Load(d, Complete({"CmtsD|Rich|Lines|△a▲△▲△b\xC2\xA0"}, "\n", true)), "");
        EXPECT_EQ(d.Text(Control::CmtsD), "a\n\nb ");
    }
}

struct Damaged {
    const char* name;
    std::string bytes;
    std::string message; // "" when read; "not a case file"
};

// Each damaged file is refused whole with the window's message; a file that is no case file
// is told apart.
TEST(CaseFileModel, DamagedFilesGiveTheWindowsMessages) {
    const auto bad = [](const std::string& record) {
        return FileOf({"WrD|String|Text|1", record, "EditLHysysName|String|Text|z"});
    };
    const std::string at12 = "项目文件已损坏：第12行：";
    const std::string good = FileOf({"WrD|String|Text|1"});
    const std::string utf8 =
        Complete({"CmtsD|Rich|Lines|△热水▲△注释", "WrD|String|Text|42"}, "\r\n", true);
    const std::string whole = Complete({});
    const std::string counted = WriteCaseFile(CaseData());
    const Damaged cases[] = {
        {"bad banner", "Compatible Form Record File \r\n\r\n\r\nWrD\r\nString\r\nText\r\n9\r\n",
         "not a case file"},
        {"empty", "", "not a case file"},
        {"banner only", "Compatible Form Record File",
         "项目文件已损坏：第1行：缺少“FlowType ItemIndex”的记录（文件不完整）。"},
        {"a record missing", FileOf({"WrD|String|Text|1"}),
         "项目文件已损坏：第8行：缺少“FlowType ItemIndex”的记录（文件不完整）。"},
        {"a later item in part", Complete({"MixtD|Ord|ItemIndex|1", "DmixtD|String|Text|0.5"}),
         "项目文件已损坏：第1888行：缺少“DmixtD Exchange”的记录（文件不完整）。"},
        {"a record twice", Complete({"Tr1D|String|Text|8", "Tr1D|String|Text|9"}),
         "项目文件已损坏：第1879行：“Tr1D Text”的记录重复（第1874行已有）。"},
        {"a record twice, other letter case",
         Complete({"Tr1D|String|Text|8", "tr1d|String|text|9"}),
         "项目文件已损坏：第1879行：“Tr1D text”的记录重复（第1874行已有）。"},
        {"record count short", counted.substr(0, counted.size() - 30),
         "项目文件已损坏：第1877行：记录不完整（文件在这一行中断）。"},
        {"record count more than records",
         whole.substr(0, 55) + "RecordCount\r\nOrd\r\nValue\r\n376\r\n\r\n" + whole.substr(55),
         "项目文件已损坏：第1883行：文件不完整或有多余的记录：应有 376 条记录，实际有 375 条。"},
        {"record count not a number",
         whole.substr(0, 55) + "RecordCount\r\nOrd\r\nValue\r\nmany\r\n\r\n" + whole.substr(55),
         "项目文件已损坏：第7行：记录数“many”不是有效的数。"},
        {"record count not first", whole + "RecordCount\r\nOrd\r\nValue\r\n375\r\n\r\n",
         "项目文件已损坏：第1879行：“RecordCount”不是项目文件中的控件名。"},
        {"a whole file of an earlier version", whole, ""},
        {"a factor that is not its unit's", Complete({"WrD|Float|Exchange|7"}),
         "项目文件已损坏：第1877行：质量流量（壳程物性及热量平衡）的单位换算系数 7 "
         "与所选单位“kg/s”的 1 不符。"},
        {"a unit without its factor", Complete({"WrU|Ord|ItemIndex|1"}),
         "项目文件已损坏：第592行：质量流量（壳程物性及热量平衡）的单位换算系数 1 "
         "与所选单位“kg/h”的 0.000277777777777778 不符。"},
        {"a factor rounded as older files wrote it",
         Complete({"WrD|Float|Exchange|0.27778", "WrU|Ord|ItemIndex|2"}), ""},
        {"float", bad("WrD|Float|Exchange|abc"),
         at12 + "质量流量（壳程物性及热量平衡） Exchange 的值“abc”不是有效的数字。"},
        {"NaN factor", bad("WtD|Float|Exchange|NaN"),
         at12 + "质量流量（管程物性及热量平衡） Exchange 的值“NaN”不是有效的数字。"},
        {"huge factor", bad("WrD|Float|Exchange|1e999"),
         at12 + "质量流量（壳程物性及热量平衡） Exchange 的值“1e999”不是有效的数字。"},
        {"negative factor", bad("doiD|Float|Exchange|-0.001"),
         at12 + "管内径（壳程参数及计算结果） Exchange "
                "的值“-0.001”不是有效的单位换算系数（必须是正数）。"},
        {"zero factor", bad("diiD|Float|Exchange|0"),
         at12 +
             "管内径（管程参数及计算结果） Exchange 的值“0”不是有效的单位换算系数（必须是正数）。"},
        {"empty ord", bad("WrD|Ord|Color|"),
         at12 + "质量流量（壳程物性及热量平衡） Color 的值“”不是有效的整数。"},
        {"ord too big", bad("WrD|Ord|Color|2147483648"),
         at12 + "质量流量（壳程物性及热量平衡） Color 的值“2147483648”不是有效的整数。"},
        {"enum", bad("CBAuto|Enum|Checked|Yes"),
         at12 + "管径自动计算（基本参数） Checked 的值“Yes”不是 True 或 False。"},
        {"list index past end", bad("ShapeD|Ord|ItemIndex|3"),
         at12 + "设备形式（基本参数） ItemIndex 的值 3 超出范围 0～2。"},
        {"radio index -1", bad("FlowType|Ord|ItemIndex|-1"),
         at12 + "流型（基本参数） ItemIndex 的值 -1 超出范围 0～1。"},
        {"material index", bad("TmD|Ord|ItemIndex|14"),
         at12 + "管子材质（管程参数及计算结果） ItemIndex 的值 14 超出范围 0～13。"},
        {"unit index", bad("DhtU|Ord|ItemIndex|9"), at12 + "DhtU ItemIndex 的值 9 超出范围 0～2。"},
        {"unit index, name in lower case", bad("wru|Ord|ItemIndex|-1"),
         at12 + "质量流量（壳程物性及热量平衡） ItemIndex 的值 -1 超出范围 0～2。"},
        {"label", bad("TmL|Enum|Enabled|1"),
         at12 + "管子材质（管程参数及计算结果） Enabled 的值“1”不是 True 或 False。"},
        {"unit label", bad("LarU|Enum|Enabled|x"),
         at12 + "不凝气体（壳程物性及热量平衡） Enabled 的值“x”不是 True 或 False。"},
        {"button", bad("SBHysys|Enum|Enabled|x"),
         at12 + "…（基本参数） Enabled 的值“x”不是 True 或 False。"},
        {"edit without label", bad("EditLHysysName|Enum|ReadOnly|x"),
         at12 + "EditLHysysName ReadOnly 的值“x”不是 True 或 False。"},
        {"note colour", bad("CmttD|Ord|Color|red"),
         at12 + "注释（管程物性及热量平衡） Color 的值“red”不是有效的整数。"},
        {"unknown kind", bad("WrD|Blob|Text|x"), "项目文件已损坏：第10行：“Blob”不是记录类型。"},
        {"bad property name", bad("WrD|String|Te xt|x"),
         "项目文件已损坏：第11行：“Te xt”不是属性名。"},
        {"name that is a value", bad("1.5|String|Text|x"),
         "项目文件已损坏：第9行：“1.5”不是控件名。"},
        {"unknown control", FileOf({"NoSuch|Ord|ItemIndex|zz"}),
         "项目文件已损坏：第4行：“NoSuch”不是项目文件中的控件名。"},
        {"unknown property", FileOf({"WrD|String|Width|x"}),
         "项目文件已损坏：第6行：“WrD”没有 String 类型的属性“Width”。"},
        {"a kind that does not fit", FileOf({"WrD|Ord|Text|x"}),
         "项目文件已损坏：第6行：“WrD”没有 Ord 类型的属性“Text”。"},
        {"a check list the case has not", FileOf({"CheckList1|CheckListBox|Items|a"}),
         "项目文件已损坏：第4行：“CheckList1”不是项目文件中的控件名。"},
        {"truncated record", good + "ShapeD\r\nOrd\r\n", "项目文件已损坏：第9行：记录不完整。"},
        {"a line missing",
         good + "ShapeD\r\nOrd\r\nItemIndex\r\n\r\nWrD\r\nString\r\nText\r\n2\r\n\r\n",
         "项目文件已损坏：第13行：“WrD”处应是记录之间的空行。"},
        {"binary", good + std::string("ShapeD\r\nOrd\x00\x01\r\n", 14),
         "项目文件已损坏：第10行：含有控制字符，不是文本。"},
        {"huge line",
         good + "WrD\r\nString\r\nText\r\n" + std::string(300 * 1024, 'x') + "\r\n\r\n",
         "项目文件已损坏：第12行：行太长。"},
        {"too large", good + std::string(static_cast<std::size_t>(kMaxTextFileBytes), ' '),
         "项目文件太大（超过8 MB），不是有效的项目文件。"},
        {"doubled CR", FileOf({"WrD|String|Text|1"}, "\r\r\n"),
         "项目文件已损坏：第2行：行尾是 CR LF，与前面各行的 CR 不同。"},
        {"LF among CR LF", good + "ShapeD\nOrd\r\nItemIndex\r\n1\r\n\r\n",
         "项目文件已损坏：第9行：行尾是 LF，与前面各行的 CR LF 不同。"},
        {"LF only", Complete({"WrD|String|Text|1", "ShapeD|Ord|ItemIndex|1"}, "\n"), ""},
        {"CR only", Complete({"WrD|String|Text|1", "ShapeD|Ord|ItemIndex|1"}, "\r"), ""},
        {"neither GBK nor UTF-8",
         good + "EditLHysysName\r\nString\r\nText\r\n" + std::string("\xFF\xFE\r\n\r\n"),
         "项目文件已损坏：第12行：含有无法识别的字符（既不是 GBK 也不是 UTF-8 编码）。"},
        {"UTF-8", utf8, ""},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8, ""},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        CaseData d;
        d.SetText(Field::WrD, "7");
        const std::string before = WriteCaseFile(d);
        const CaseFileRead r = Read(c.bytes, d);
        if (c.message == "not a case file") {
            EXPECT_EQ(r.verdict, Verdict::NotCaseFile);
        } else if (c.message.empty()) {
            EXPECT_EQ(r.verdict, Verdict::Staged) << r.message;
        } else {
            EXPECT_EQ(r.verdict, Verdict::Damaged);
            EXPECT_EQ(r.message, c.message);
            // A file's name goes into the message.
            const CaseFileRead named = Read(c.bytes, d, "/x/a.cdp");
            EXPECT_NE(named.message.find("/x/a.cdp"), std::string::npos) << named.message;
        }
        // Nothing is applied but a staged file.
        EXPECT_EQ(WriteCaseFile(d), before);
    }
    const CaseFileRead u = Read(utf8, CaseData());
    ASSERT_EQ(u.verdict, Verdict::Staged);
    EXPECT_EQ(u.staged.Encoding(), TextEncoding::Utf8);
    CaseData d;
    u.staged.ApplyTo(d);
    EXPECT_EQ(d.Text(Control::CmtsD), "热水\n注释");
    EXPECT_EQ(d.Text(Field::WrD), "42");
    // A UTF-8 case is written back in GBK.
    EXPECT_NE(WriteCaseFile(d).find(Gbk("△热水▲△注释")), std::string::npos);
}

// The length field's caption in a message follows the case it is read into.
TEST(CaseFileModel, MessagesNameTheLengthAsTheCaseShowsIt) {
    CaseData d;
    model::PickShape(d, model::Shape::Helical);
    const CaseFileRead r = Read(FileOf({"SlD|Enum|Enabled|maybe"}), d);
    EXPECT_EQ(r.message, "项目文件已损坏：第7行：盘管直径（壳程参数及计算结果） Enabled 的值“maybe”"
                         "不是 True 或 False。");
}

TEST(CaseFileModel, WriteRefusesWhatGbkCannotHold) {
    CaseData d;
    d.SetText(Control::CmttD, "热水😀");
    try {
        WriteCaseFile(d);
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "无法保存：注释（管程物性及热量平衡）中的字符“😀”（U+1F600）"
                               "不能以 GBK 编码保存，请删去或换掉这个字符。");
    }
}

// A file saved before the kettle's agitator and batch, read over a stirred kettle: what the file
// lacks starts fresh; the rest is the file's. A case other than a kettle is written without the
// agitator's records, as before.
TEST(CaseFileModel, OlderFileLeavesTheAgitatorFresh) {
    const auto root = std::filesystem::path(TUBALON_SOURCE_DIR);
    CaseData d;
    ASSERT_EQ(Load(d, Slurp(root / "examples/kettle.cdp")), "");
    ASSERT_EQ(d.Choice(model::Control::MixtD), 1);
    ASSERT_TRUE(d.Filled(model::Field::MbtD));
    const std::string older = Slurp(root / "tests/examples/kettle-before-agitator.cdp");
    ASSERT_EQ(Load(d, older), "");
    const CaseData fresh;
    EXPECT_EQ(d.Choice(model::Control::MixtD), 0);
    for (const model::Field f :
         {model::Field::DmixtD, model::Field::NmixtD, model::Field::MbtD, model::Field::TbtD}) {
        EXPECT_FALSE(d.Filled(f)) << model::Name(f);
        EXPECT_EQ(d.Factor(f), fresh.Factor(f)) << model::Name(f);
    }
    EXPECT_EQ(d.Text(model::Field::ktD), "52.0952895592471");
    // Written back, the older file's records come first and whole.
    EXPECT_EQ(WithoutCount(WriteCaseFile(d)).substr(0, older.size()), older);
}

// The outer surface is stored after the original records only when it is not the fresh page's
// "涂漆或氧化表面": the shipped cases have no such record and open with it; another is kept.
TEST(CaseFileModel, OuterSurfaceWrittenOnlyWhenPicked) {
    const auto root = std::filesystem::path(TUBALON_SOURCE_DIR);
    CaseData d;
    ASSERT_EQ(Load(d, Slurp(root / "examples/water-water.cdp")), "");
    EXPECT_EQ(d.Choice(Control::EmsD), 0);
    EXPECT_EQ(WriteCaseFile(d).find("EmsD"), std::string::npos);
    d.SetChoice(Control::EmsD, 2);
    const std::string written = WriteCaseFile(d);
    EXPECT_NE(written.find("EmsD"), std::string::npos);
    CaseData back;
    ASSERT_EQ(Load(back, written), "");
    EXPECT_EQ(back.Choice(Control::EmsD), 2);
    EXPECT_DOUBLE_EQ(model::SurfaceEmissivity(back.Choice(Control::EmsD)), 0.1);
}

// Every shipped case and template cut at any line boundary, and at any byte of its last
// records, is refused or gives exactly the case it held.
TEST(CaseFileModel, CutFilesAreRefusedOrWhole) {
    const auto root = std::filesystem::path(TUBALON_SOURCE_DIR);
    std::vector<std::filesystem::path> files = Examples();
    for (const auto& e : std::filesystem::directory_iterator(root / "data"))
        if (e.path().extension() == ".dpt") files.push_back(e.path());
    ASSERT_GE(files.size(), 10u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = Slurp(path);
        CaseData whole;
        ASSERT_EQ(Load(whole, bytes), "");
        const std::string wholeBytes = WriteCaseFile(whole);
        std::vector<std::size_t> cuts;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') cuts.push_back(i + 1);
        for (std::size_t i = bytes.size() > 400 ? bytes.size() - 400 : 0; i < bytes.size(); ++i)
            cuts.push_back(i);
        int accepted = 0;
        for (const std::size_t cut : cuts) {
            CaseData d;
            const CaseFileRead r = Read(bytes.substr(0, cut), d);
            if (r.verdict != Verdict::Staged) continue;
            ++accepted;
            r.staged.ApplyTo(d);
            ASSERT_EQ(WriteCaseFile(d), wholeBytes) << "cut at byte " << cut;
        }
        // Only the cuts in the last record's closing line end leave the file whole.
        EXPECT_LE(accepted, 3);
    }
}

// A file an earlier version wrote (without the record count) still opens, and gives the same
// case.
TEST(CaseFileModel, FilesWithoutTheCountStillOpen) {
    for (const auto& path : Examples()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = Slurp(path);
        ASSERT_NE(bytes.find("RecordCount"), std::string::npos) << "not saved by this version";
        CaseData a, b;
        ASSERT_EQ(Load(a, bytes), "");
        ASSERT_EQ(Load(b, WithoutCount(bytes)), "");
        ExpectSameCase(a, b);
    }
}
