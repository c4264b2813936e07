// The main window's menus and tool bar, and the commands of their own: clearing the field at
// the cursor, help, about and the system parameters.
#include "window/MainWindow.h"

#include "model/CaseRules.h"
#include "window/CaseBinder.h"

#include "widgets/Colors.h"
#include "widgets/EditD.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace tubalon {
namespace {

// A simple drawn picture for a tool button.
QIcon GlyphIcon(const QString& glyph, const QColor& color) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(color.lighter(170));
    p.drawRoundedRect(1, 1, 18, 18, 3, 3);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color.darker(160));
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

} // namespace

void TFormTubalon::BuildMenus() {
    QMenuBar* mb = menuBar();
    auto action = [this](QMenu* m, const QString& text, auto slot) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MFile = mb->addMenu(QStringLiteral("&F 文件"));
    MFile->setObjectName("MFile");
    QAction* newCase = action(MFile, QStringLiteral("&N 新建"), [this] {
        if (hooks.newCase) hooks.newCase();
    });
    MFOpen = action(MFile, QStringLiteral("&O 打开"), [this] {
        if (hooks.openCase) hooks.openCase();
    });
    MFile->addSeparator();
    MFSave = action(MFile, QStringLiteral("&S 保存"), [this] {
        if (hooks.saveCase) hooks.saveCase();
    });
    QAction* saveAs = action(MFile, QStringLiteral("&A 另存为"), [this] {
        if (hooks.saveCaseAs) hooks.saveCaseAs();
    });
    MFTemp = action(MFile, QStringLiteral("&T 存为模板"), [this] {
        if (hooks.saveTemplate) hooks.saveTemplate();
    });
    MFPdf = action(MFile, QStringLiteral("&D 导出PDF"), [this] {
        if (hooks.exportPdf) hooks.exportPdf();
    });
    MFExitSeparator = MFile->addSeparator();
    MFExit = action(MFile, QStringLiteral("&E 退出"), [this] { close(); });
    newCase->setShortcut(QKeySequence::New);
    MFOpen->setShortcut(QKeySequence::Open);
    MFSave->setShortcut(QKeySequence::Save);
    newCase->setObjectName("MFNew");
    MFOpen->setObjectName("MFOpen");
    MFSave->setObjectName("MFSave");
    saveAs->setObjectName("MFAs");
    MFTemp->setObjectName("MFTemp");
    MFPdf->setObjectName("MFPdf");
    MFExit->setObjectName("MFExit");

    QMenu* tools = mb->addMenu(QStringLiteral("&U 工具"));
    MURecalc = action(tools, QStringLiteral("&C 重新计算"), &TFormTubalon::Recalculate);
    MURecalc->setObjectName("MURecalc");
    MURecalc->setShortcut(Qt::Key_F9);
    // Undo and redo of the user's changes to the case, each with its results.
    MUUndo = undo_->createUndoAction(this, QStringLiteral("&Z 撤销"));
    MUUndo->setObjectName("MUUndo");
    MUUndo->setShortcuts(QKeySequence::Undo);
    MURedo = undo_->createRedoAction(this, QStringLiteral("&Y 重做"));
    MURedo->setObjectName("MURedo");
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(k)) redoKeys << k;
    MURedo->setShortcuts(redoKeys);
    tools->addAction(MUUndo);
    tools->addAction(MURedo);
    tools->addSeparator();
    action(tools, QStringLiteral("&M 系统设置"), &TFormTubalon::ShowParams);

    QMenu* rep = mb->addMenu(QStringLiteral("&R 报表"));
    SBRSimple = action(rep, QStringLiteral("&M 生成报表"), [this] {
        if (hooks.makeReport) hooks.makeReport();
    });
    SBRSave = action(rep, QStringLiteral("&S 保存报表 "), [this] {
        if (hooks.saveReport) hooks.saveReport();
    });
    rep->addSeparator();
    SBRPrintRep = action(rep, QStringLiteral("&P 打印报表"), [this] {
        if (hooks.printReport) hooks.printReport();
    });
    SBRPrintRep->setShortcut(QKeySequence::Print);
    SBRPrintRep->setObjectName("SBRPrintRep");
    SBRPrintStruct = action(rep, QStringLiteral("&D 打印结构示意图"), [this] {
        if (hooks.printStructure) hooks.printStructure();
    });

    QAction* about = mb->addAction(QStringLiteral("&A 关于"));
    connect(about, &QAction::triggered, this, &TFormTubalon::ShowAbout);
    QMenu* help = mb->addMenu(QStringLiteral("&H 帮助"));
    MHPDF = action(help, QStringLiteral("&D 帮助文档"), &TFormTubalon::ShowHelpDocument);
    MHPDF->setObjectName("MHPDF");
    action(help, QStringLiteral("&A 关于Tubalon"), &TFormTubalon::ShowAbout);
    QAction* end = mb->addAction(QStringLiteral("&E 结束"));
    connect(end, &QAction::triggered, this, [this] { close(); });
}

void TFormTubalon::BuildToolBar() {
    QToolBar* tb = addToolBar(QStringLiteral("工具栏"));
    tb->setObjectName("ToolBar1");
    tb->setMovable(false);
    tb->setIconSize(QSize(20, 20));
    QStyle* st = style();
    auto button = [&](const QIcon& icon, const QString& hint, const std::function<void()>& f) {
        QAction* a = tb->addAction(icon, hint);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [f] { f(); });
        return a;
    };
    const auto hook = [](const std::function<void()>& h) {
        if (h) h();
    };
    button(st->standardIcon(QStyle::SP_FileIcon), QStringLiteral("新建"),
           [this, hook] { hook(hooks.newCase); });
    button(st->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("打开"),
           [this, hook] { hook(hooks.openCase); });
    button(st->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存"),
           [this, hook] { hook(hooks.saveCase); });
    button(GlyphIcon(QStringLiteral("另"), QColor(40, 90, 160)), QStringLiteral("另存为"),
           [this, hook] { hook(hooks.saveCaseAs); });
    button(GlyphIcon(QStringLiteral("模"), QColor(40, 90, 160)), QStringLiteral("存为模板"),
           [this, hook] { hook(hooks.saveTemplate); });
    tb->addSeparator();
    button(GlyphIcon(QStringLiteral("设"), QColor(60, 130, 60)), QStringLiteral("系统设置"),
           [this] { ShowParams(); });
    tb->addSeparator();
    button(GlyphIcon(QStringLiteral("表"), QColor(160, 90, 30)), QStringLiteral("生成报表"),
           [this, hook] { hook(hooks.makeReport); });
    button(GlyphIcon(QStringLiteral("存"), QColor(160, 90, 30)), QStringLiteral("保存报表"),
           [this, hook] { hook(hooks.saveReport); });
    button(GlyphIcon(QStringLiteral("导"), QColor(160, 90, 30)), QStringLiteral("导出PDF"),
           [this, hook] { hook(hooks.exportPdf); });
    button(GlyphIcon(QStringLiteral("印"), QColor(160, 90, 30)), QStringLiteral("打印报表"),
           [this, hook] { hook(hooks.printReport); });
    button(GlyphIcon(QStringLiteral("图"), QColor(160, 90, 30)), QStringLiteral("打印结构示意图"),
           [this, hook] { hook(hooks.printStructure); });
    tb->addSeparator();
    button(GlyphIcon(QStringLiteral("清"), QColor(170, 40, 40)), QStringLiteral("清除光标处数据"),
           [this] { ClearFieldAtCursor(); });
    button(GlyphIcon(QStringLiteral("?"), QColor(40, 90, 160)), QStringLiteral("这是什么？"),
           [this] { ShowFieldHelp(); });
    for (QToolButton* b : tb->findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
}

void TFormTubalon::ClearFieldAtCursor() {
    auto* focus = QApplication::focusWidget();
    const model::Field f = binder_->FieldOf(focus);
    if (f == model::Field::Count || focus->window() != this) return;
    const bool confirmed =
        ShowMessage(this, MsgKind::Question, QStringLiteral("清除数据"),
                    QStringLiteral("你要清除数据:") +
                        QString::fromStdString(std::string(model::CaptionOf(session_.Data(), f))) +
                        "?",
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    model::ClearFieldCommand(session_.Data(), f, confirmed);
    binder_->Show();
}

void TFormTubalon::ShowFieldHelp() {
    auto* focus = QApplication::focusWidget();
    const model::Field f = binder_->FieldOf(focus);
    if (f == model::Field::Count || focus->window() != this) return;
    if (hooks.help) hooks.help(QString::fromStdString(model::HelpHeading(session_.Data(), f)));
}

void TFormTubalon::ShowHelpDocument() {
    if (hooks.help) hooks.help(QStringLiteral("第一章 系统安装 "));
}

void TFormTubalon::ShowAbout() {
    ShowMessage(this, MsgKind::Information, QStringLiteral("欢迎使用"),
                QStringLiteral("Tubalon 套管式换热器计算\n版本 2011.10.01.10 版"));
}

void TFormTubalon::ShowParams() {
    if (hooks.showParams) hooks.showParams();
}

} // namespace tubalon
