#include "formula/EvalCommand.h"

#include "core/NumberFormat.h"
#include "formula/FormulaParser.h"

#include <vector>

namespace tubalon {
namespace {

const char* const kUsage = "用法: tubalon-calc --eval 公式 [--value 名称=数值]...";

int Usage(QTextStream& out, const QString& problem) {
    out << problem << '\n' << QString::fromUtf8(kUsage) << '\n';
    out.flush();
    return 2;
}

// The named values of the property dialog's table without the widget: its header row, then
// t = 20 (°C) and p = 100 (kPa), then the values of the command line. Names are compared
// without regard to case from the header row on, as the table looks them up.
class EvalValues : public TFpValueTable {
public:
    EvalValues() : rows_{{"名称", "数量"}, {"t", "20"}, {"p", "100"}} {}
    bool FpHasName(const std::string& name) const override { return Find(name) != nullptr; }
    std::string FpGetValue(const std::string& name) const override {
        const Row* r = Find(name);
        return r ? r->value.toStdString() : std::string();
    }
    void FpAddName(const std::string& name) override { Set(QString::fromStdString(name), {}); }
    // The row of that name gets the value; a new row when there is none.
    void Set(const QString& name, const QString& value) {
        if (Row* r = Find(name.toStdString())) {
            r->value = value;
            return;
        }
        rows_.push_back({name, value});
    }

private:
    struct Row {
        QString name, value;
    };
    const Row* Find(const std::string& name) const {
        const QString n = QString::fromStdString(name);
        for (const Row& r : rows_)
            if (r.name.compare(n, Qt::CaseInsensitive) == 0) return &r;
        return nullptr;
    }
    Row* Find(const std::string& name) { return const_cast<Row*>(std::as_const(*this).Find(name)); }
    std::vector<Row> rows_;
};

} // namespace

EvalOutcome EvaluateCommand(const QStringList& args) {
    EvalOutcome r;
    if (args.size() < 2 || args[0] != QLatin1String("--eval")) {
        r.usage = QStringLiteral("缺少公式");
        return r;
    }
    EvalValues table;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] != QLatin1String("--value") || i + 1 >= args.size()) {
            r.usage = QStringLiteral("无效的参数: %1").arg(args[i]);
            return r;
        }
        const QString pair = args[++i];
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) {
            r.usage = QStringLiteral("无效的参数: %1").arg(pair);
            return r;
        }
        table.Set(pair.left(eq), pair.mid(eq + 1));
    }
    r.value = EvaluateWithValues(args[1], &table, r.code);
    return r;
}

int RunEvalCommand(const QStringList& args, QTextStream& out) {
    const EvalOutcome r = EvaluateCommand(args);
    if (!r.usage.isEmpty()) return Usage(out, r.usage);
    out << FormatFloat15(static_cast<double>(r.value)) << '\n'
        << r.code << '\n'
        << MessageOf(r.code) << '\n';
    out.flush();
    return r.code == 0 ? 0 : 1;
}

namespace {

struct EvalError {
    int code;
    const char* name;
    const char* text;
};

const EvalError kEvalErrors[] = {
    {1, "bad-number", "无效的数字"},
    {2, "unknown-function", "未知的函数或变量"},
    {3, "unbalanced-parentheses", "括号不匹配"},
    {4, "complex-result", "负数的非整数次幂没有实数结果"},
    {5, "undefined-function-value", "TAN 在 (2n+1)·π/2 处没有定义"},
    {6, "empty-formula", "公式为空"},
    {7, "logarithm-domain", "LN 或 LOG 的自变量必须大于 0"},
    {8, "square-root-domain", "SQRT 的自变量不能为负"},
    {9, "division-by-zero", "除数为零"},
    {10, "too-many-names", "函数或常量太多"},
    {11, "out-of-range", "中间结果超出了数的表示范围"},
    {12, "bad-name", "函数名称中有无效的字符"},
    {13, "not-boolean", "不是布尔表达式"},
    {14, "argument-count", "参数数目不正确"},
    {33, "unquoted-text", "缺少字符串的引号"},
    {34, "unquoted-text", "字符串的引号不匹配"},
    {35, "argument-count", "IF 需要恰好 3 个参数"},
    {38, "unknown-function", "函数名不存在"},
    {40, "formula-too-long", "公式太长"},
    {41, "too-many-names", "公式中的变量太多"},
    {42, "nesting-too-deep", "公式嵌套太深"},
};

const EvalError* FindEvalError(int code) {
    for (const EvalError& e : kEvalErrors)
        if (e.code == code) return &e;
    return nullptr;
}

} // namespace

QString EvalErrorName(int code) {
    const EvalError* e = FindEvalError(code);
    return e ? QString::fromLatin1(e->name) : QStringLiteral("formula-error");
}

QString EvalErrorText(int code) {
    if (const EvalError* e = FindEvalError(code)) return QString::fromUtf8(e->text);
    // The parser's own text, and its number for the rest.
    return QStringLiteral("%1（错误码 %2）").arg(MessageOf(code)).arg(code);
}

} // namespace tubalon
