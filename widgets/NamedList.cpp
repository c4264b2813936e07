#include "widgets/NamedList.h"

#include <QEvent>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace tubalon {

namespace {
// Popup rows: the name the list shows.
class NameDelegate : public QStyledItemDelegate {
public:
    explicit NameDelegate(const TNamedList* list) : QStyledItemDelegate(nullptr), list_(list) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return list_->ShownName(QStyledItemDelegate::displayText(value, locale));
    }

private:
    const TNamedList* list_;
};

// Passes the wheel over an unfocused list on to its parent.
class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w->hasFocus()) return false;
        e->ignore();
        return true;
    }
};

} // namespace

void GuardWheel(QComboBox* list) {
    static WheelGuard* const guard = new WheelGuard;
    if ((list->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(guard);
}

QString ItemName(const QString& item) {
    const qsizetype bar = item.indexOf(QChar('|'));
    QString name = bar < 0 ? item : item.left(bar);
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return name;
}

TNamedList::TNamedList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    auto* rows = new NameDelegate(this);
    rows->setParent(this);
    setItemDelegate(rows);
    GuardWheel(this);
    // Another name shown may need another minimum width.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
}

QSize TNamedList::SizeFor(int textWidth) const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                     QSize(textWidth, fontMetrics().height()), this);
}

QSize TNamedList::sizeHint() const {
    const int shown = std::max(fontMetrics().horizontalAdvance(QStringLiteral("mm")),
                               fontMetrics().horizontalAdvance(ShownName(currentText())));
    return SizeFor(shown);
}

QSize TNamedList::minimumSizeHint() const {
    return sizeHint();
}

void TNamedList::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = ShownName(opt.currentText);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

} // namespace tubalon
