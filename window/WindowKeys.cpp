// Keyboard navigation of the main window: Tab, Enter and the arrows move along the case page's
// order, F1 asks for help on a field, and the control reached is scrolled into view.
#include "window/MainWindow.h"

#include "widgets/Controls.h"
#include "widgets/EditD.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <algorithm>

namespace tubalon {
namespace {

bool CanTakeTab(QWidget* w) {
    if (!w->isEnabled() || !w->isVisibleTo(w->window())) return false;
    if (qobject_cast<TRadioGroup*>(w)) return true;
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

void TFormTubalon::ScrollFocusIntoView(QScrollArea* scroll) {
    // A control reached by Tab, Enter or the arrows is scrolled into view, the whole of it
    // (ensureWidgetVisible would settle for a field's text cursor). The scroll area is the
    // connection's context: focus moves while the window's children are being deleted.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        QWidget* page = scroll->widget();
        if (!now || !page || !page->isAncestorOf(now)) return;
        const QRect r(now->mapTo(page, QPoint(0, 0)), now->size());
        scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8,
                              r.height() / 2 + 8);
    });
}

QWidget* TFormTubalon::ControlOf(QWidget* focus) const {
    for (QWidget* w = focus; w && w != this; w = w->parentWidget())
        if (tabChain_.contains(w)) return w;
    return focus;
}

void TFormTubalon::MoveFocus(QWidget* from, int step) {
    const int n = static_cast<int>(tabChain_.size());
    int i = static_cast<int>(tabChain_.indexOf(ControlOf(from)));
    if (i < 0) {
        focusNextPrevChild(step > 0);
        return;
    }
    for (int k = 1; k <= n; ++k) {
        QWidget* c = tabChain_[((i + step * k) % n + n) % n];
        if (!CanTakeTab(c)) continue;
        if (auto* g = qobject_cast<TRadioGroup*>(c)) {
            QList<QRadioButton*> bs = g->findChildren<QRadioButton*>();
            QWidget* target = bs.isEmpty() ? c : bs.value(std::max(0, g->ItemIndex()));
            target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        } else {
            c->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return;
    }
}

bool TFormTubalon::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    QWidget* focus = QApplication::focusWidget();
    if (!w || w != focus || w->window() != this) return QMainWindow::eventFilter(o, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_F1) {
        if (!qobject_cast<TEditD*>(w)) return false;
        ShowFieldHelp();
        return true;
    }
    // Tab goes the way Enter goes, over the case page's controls in the schema's order.
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
        (ke->modifiers() & ~Qt::ShiftModifier) == 0 && tabChain_.contains(ControlOf(w))) {
        MoveFocus(w, ke->key() == Qt::Key_Tab ? +1 : -1);
        return true;
    }
    if (qobject_cast<TRichEdit*>(w)) return false;
    switch (ke->key()) {
    case Qt::Key_Up:
        MoveFocus(w, -1);
        return false;
    case Qt::Key_Down:
        MoveFocus(w, +1);
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MoveFocus(w, +1);
        return true;
    default:
        return false;
    }
}

} // namespace tubalon
