#include "widgets/EditD.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "widgets/Colors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace tubalon {

TEditD::TEditD(QWidget* parent) : QLineEdit(parent) {
    SetMyResolved(true);
    exchange_ = 1.0;
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (shortening_ || whole_.isEmpty()) return;
        whole_.clear();
        setToolTip(QString());
    });
}

bool TEditD::event(QEvent* e) {
    // Undo and redo with nothing of the field's own to undo are the window's (the case's).
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
            ((k->matches(QKeySequence::Redo) ||
              k->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) &&
             !isRedoAvailable())) {
            e->ignore();
            return false;
        }
    }
    return QLineEdit::event(e);
}

void TEditD::ShowShortened(const QString& whole, const QString& shown) {
    shortening_ = true;
    whole_ = shown == whole ? QString() : whole;
    setText(shown);
    setCursorPosition(0); // the number's start in sight when the field is narrow
    setToolTip(whole_);
    shortening_ = false;
}

void TEditD::SetExchange(double x) {
    const QString t = TrimText(WholeText());
    if (!t.isEmpty()) {
        long double n = 0;
        if (TryParseNumber(t, n) && x != 0) {
            const double v = static_cast<double>(n * static_cast<long double>(exchange_) /
                                                 static_cast<long double>(x));
            if (std::isfinite(v)) setText(FormatFloat15(v));
        }
    }
    exchange_ = x;
}

double TEditD::GetSIValue() const {
    const QString t = TrimText(WholeText());
    long double n = 0;
    if (!TryParseNumber(t, n)) throw EConvertError(t, Caption(), objectName());
    const double v = static_cast<double>(n * static_cast<long double>(exchange_));
    if (!std::isfinite(v)) throw EConvertError(t, Caption(), objectName());
    return v;
}

void TEditD::SetSIValue(double v) {
    const double shown = v / exchange_;
    if (!std::isfinite(shown))
        throw ECalcError(
            QStringLiteral("“%1”无法计算：结果不是有限数值，请检查输入数据！").arg(Caption()));
    setText(FormatFloat15(shown));
}

void TEditD::SetMyResolved(bool b) {
    myResolved_ = b;
    setFrame(b);
    SetFontColorOf(this, clBlue);
}

QLabel* TEditD::MyLabel() const {
    if (!label_) return nullptr;
    QWidget* top = window();
    if (!top || label_->objectName().isEmpty()) return nullptr;
    return top->findChild<QLabel*>(label_->objectName()) == label_ ? label_.data() : nullptr;
}

void TEditD::SetMyLabel(QLabel* label) {
    label_ = label;
}

QString TEditD::Caption() const {
    if (QLabel* l = MyLabel()) return l->text();
    return objectName();
}

QString TEditD::FloatStr() const {
    const QString t = WholeText();
    // Strict reader: leading blanks allowed, nothing after the number.
    qsizetype b = 0;
    while (b < t.size() && t[b] == QChar(' '))
        ++b;
    long double n = 0;
    if (!TryParseNumber(t.mid(b), n)) return t;
    const double d = static_cast<double>(n);
    if (!std::isfinite(d)) return t;
    return FormatDisplay(d, 7);
}

QSize TEditD::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("0.0001234568"));
    s.setWidth(style()
                   ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text + 8, s.height()), this)
                   .width());
    return s;
}

void TEditD::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Popups and window switches are not leaving the field.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        emit Exited();
    update();
}

void TEditD::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    // A shortened number already shows its display form.
    if (hasFocus() || !whole_.isEmpty()) return;
    const QString shown = FloatStr();
    if (shown == text()) return;
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    p.fillRect(r, palette().color(QPalette::Base));
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : ToQColor(clGray));
    r.adjust(2, 0, 0, 0);
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

} // namespace tubalon
