// A control's handler that fails inside a Qt signal: the failure stops at the
// slot's edge, every other slot of the signal still runs, and the code that
// wrote the control (if any) gets the failure once Qt has returned.
#include <QtTest>

#include "core/failure.h"
#include "window/controls.h"

using namespace harvel;

class HandlerEdgeTest : public QObject {
    Q_OBJECT
private slots:
    void failingHandlerStopsAtTheSlotsEdge_data();
    void failingHandlerStopsAtTheSlotsEdge();
    void nestedWriteHandsTheFailureOutward();
};

namespace {

// One control with a handler that fails, a slot connected after it on the
// same signal, and the two ways of changing the control.
struct Subject {
    std::unique_ptr<QWidget> widget;
    std::function<void()> byCode, byUser;
};

Subject subject(const QString& kind, int& laterSlots) {
    const Handler fail = [] { throw StepFailure("handler failed"); };
    Subject s;
    if (kind == "TextBox") {
        auto* b = new TextBox;
        b->onChange = fail;
        QObject::connect(b, &QLineEdit::textChanged, [&laterSlots] { ++laterSlots; });
        s.byCode = [b] { b->setText("4,5"); };
        s.byUser = [b] { QTest::keyClick(b, 'x'); };
        s.widget.reset(b);
    } else if (kind == "MemoBox") {
        auto* m = new MemoBox;
        m->onChange = fail;
        QObject::connect(m, &QPlainTextEdit::textChanged, [&laterSlots] { ++laterSlots; });
        s.byCode = [m] { m->setText("NOTE"); };
        s.byUser = [m] { QTest::keyClick(m, 'x'); };
        s.widget.reset(m);
    } else if (kind == "CheckBox") {
        auto* c = new CheckBox;
        c->onClick = fail;
        QObject::connect(c, &QCheckBox::toggled, [&laterSlots] { ++laterSlots; });
        s.byCode = [c] { c->setValue(c->value() ? 0 : 1); };
        s.byUser = [c] { c->click(); };
        s.widget.reset(c);
    } else if (kind == "ComboBox") {
        auto* c = new ComboBox;
        c->onChange = fail;
        QObject::connect(c, &QComboBox::editTextChanged, [&laterSlots] { ++laterSlots; });
        s.byCode = [c] { c->setText("Bella"); };
        s.byUser = [c] { QTest::keyClick(c->lineEdit(), 'x'); };
        s.widget.reset(c);
    } else if (kind == "Button") {
        auto* b = new Button;
        b->onClick = fail;
        QObject::connect(b, &QPushButton::clicked, [&laterSlots] { ++laterSlots; });
        s.byUser = [b] { b->QPushButton::click(); };
        s.widget.reset(b);
    }
    return s;
}

}  // namespace

void HandlerEdgeTest::failingHandlerStopsAtTheSlotsEdge_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byCode");
    for (const char* kind : {"TextBox", "MemoBox", "CheckBox", "ComboBox"}) {
        QTest::addRow("%s written by code", kind) << QString(kind) << true;
        QTest::addRow("%s changed by the user", kind) << QString(kind) << false;
    }
    QTest::addRow("Button clicked by the user") << QString("Button") << false;
}

void HandlerEdgeTest::failingHandlerStopsAtTheSlotsEdge() {
    QFETCH(QString, kind);
    QFETCH(bool, byCode);
    int laterSlots = 0;
    Subject s = subject(kind, laterSlots);
    s.widget->show();
    bool escaped = false;
    try {
        // A writer in skip mode: its step fails and it goes on.
        const bool stepDone = skipStep(byCode ? s.byCode : s.byUser);
        QCOMPARE(stepDone, !byCode);
    } catch (...) {
        escaped = true;
    }
    QVERIFY(!escaped);
    QCOMPARE(laterSlots, 1);  // the signal's emission ran to its end
}

void HandlerEdgeTest::nestedWriteHandsTheFailureOutward() {
    // The comma rule writes its own box again; the second run of the handler
    // fails. The failure reaches the first writer, through both emissions.
    TextBox box;
    int runs = 0;
    box.onChange = [&] {
        ++runs;
        if (box.text().contains(',')) box.setText(box.text().replace(',', '.'));
        else throw StepFailure("second run fails");
    };
    QVERIFY(!skipStep([&] { box.setText("4,5"); }));
    QCOMPARE(runs, 2);
    QCOMPARE(box.text(), QString("4.5"));
    // The next write starts clean.
    box.onChange = nullptr;
    QVERIFY(skipStep([&] { box.setText("5"); }));
}

QTEST_MAIN(HandlerEdgeTest)
#include "handler_edge_test.moc"
