#include "MainWindowRig.h"
#include "TestRegistry.h"

#include "CalibrationStore.h"
#include "ChangeLog.h"
#include "FileChooser.h"
#include "FleetController.h"
#include "HistoryController.h"
#include "HistoryDatabase.h"
#include "HistoryService.h"
#include "PostgresServer.h"
#include "ResidentViews.h"
#include "ScriptedMessageBox.h"
#include "history/HistoryServerSettings.h"
#include "history/HistoryTexts.h"
#include "history/frmFleet.h"
#include "history/frmHistory.h"
#include "history/frmHistoryServer.h"
#include "mainwin/MainStatusBar.h"
#include "mainwin/clsMainView.h"
#include "mainwin/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

template <class T> T *childWindow(const MainWindowRig &rig)
{
    for (QMdiSubWindow *frame : rig.form().mdiArea()->subWindowList()) {
        if (auto *window = qobject_cast<T *>(frame->widget()))
            return window;
    }
    return nullptr;
}

CalibrationEntry check(const QString &device, const QString &tag, const char *when, double error)
{
    CalibrationEntry entry;
    entry.device = device;
    entry.tag = tag;
    entry.checkedAt = QDateTime::fromString(QLatin1String(when), Qt::ISODate);
    entry.technician = QStringLiteral("ada");
    entry.asFoundPassed = true;
    entry.asLeftPassed = true;
    entry.asFoundError = error;
    entry.document = QStringLiteral("{}");
    return entry;
}

// A write past the host's sequences, as the generic view makes one.
void writeOnce(HistoryService &service, const QString &item)
{
    ChangeEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.device = QStringLiteral("3C-9D-000001");
    entry.item = item;
    entry.newValue = QStringLiteral("1");
    QString problem;
    const qint64 token = service.changesStarting({entry}, &problem);
    QVERIFY2(token != 0, qPrintable(problem));
    service.changesEnded(token, DeviceWriteJournal::Outcome::Accepted, 0);
}

} // namespace

// The history of a team through the program's windows: the status bar while
// the server comes and goes, and the fleet window.
class TstTeamHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindowRig> m_rig;

    HistoryService *service() const { return historyServiceOf(m_rig->form().viewRef()); }

private Q_SLOTS:
    void initTestCase()
    {
        registerResidentViews();
        registerWorkbenchViews();
    }

    void init() { QSettings().clear(); }

    void cleanup()
    {
        m_rig.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Entries wait on this computer while the server is away, the status bar
    // counts them, and they arrive once when it is back.
    void statusBarCountsWhatWaitsForTheServer()
    {
        PostgresServer &server = PostgresServer::instance();
        QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
        QCOMPARE(server.createHistory(QStringLiteral("windows")), QString());
        QCOMPARE(server.createTechnician(QStringLiteral("tech")), QString());
        const QString location = server.location(QStringLiteral("windows"), QStringLiteral("tech"));
        QFile::remove(HistoryDatabase::defaultPath());
        m_rig = std::make_unique<MainWindowRig>(QStringList{"--history", location});
        QLabel *panel = m_rig->form().sbStatusBar()->historyPanel();
        const QString name = QStringLiteral("tech@127.0.0.1:%1/windows").arg(server.port());
        QTRY_COMPARE(panel->text(), QStringLiteral("History: ") + name);
        QVERIFY(panel->isVisibleTo(&m_rig->form()));

        writeOnce(*service(), QStringLiteral("Tag"));
        {
            HistoryDatabase team(location);
            QCOMPARE(team.open(), HistoryDatabase::Status::Open);
            QTRY_COMPARE(ChangeLog(team).entries().size(), 1);
        }
        QVERIFY(server.stop());
        writeOnce(*service(), QStringLiteral("Descriptor"));
        QTRY_COMPARE(panel->text(), QStringLiteral("History: local, 1 waiting for ") + name);
        QVERIFY(server.start());
        writeOnce(*service(), QStringLiteral("Message"));
        QTRY_COMPARE(panel->text(), QStringLiteral("History: ") + name);

        HistoryDatabase team(location);
        QCOMPARE(team.open(), HistoryDatabase::Status::Open);
        QStringList items;
        for (const ChangeEntry &entry : ChangeLog(team).entries())
            items.prepend(entry.item);
        QCOMPARE(items, (QStringList{"Tag", "Descriptor", "Message"}));

        // The History window shows the team's log: what another computer
        // wrote beside this one's own, each once.
        ChangeEntry other;
        other.time = QDateTime::currentDateTimeUtc().addSecs(60);
        other.device = QStringLiteral("3C-9D-000001");
        other.item = QStringLiteral("Damping");
        other.newValue = QStringLiteral("2");
        other.user = QStringLiteral("bob");
        other.workstation = QStringLiteral("laptop-b");
        QCOMPARE(ChangeLog(team).begin({other}).size(), 1);
        HistoryController controller;
        controller.setService(service());
        QStringList shown;
        for (const ChangeEntry &entry : controller.entries())
            shown << entry.item;
        QCOMPARE(shown, (QStringList{"Damping", "Message", "Descriptor", "Tag"}));
        QCOMPARE(controller.devices(), QStringList{"3C-9D-000001"});
    }

    // A laptop's history goes to the server once, with progress; sent again,
    // nothing is there twice. The location kept names no password.
    void localHistoryIsTakenOverOnce()
    {
        PostgresServer &server = PostgresServer::instance();
        QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
        QCOMPARE(server.createHistory(QStringLiteral("takeover")), QString());
        QCOMPARE(server.createTechnician(QStringLiteral("tech")), QString());
        const QString path = m_dir.filePath(QStringLiteral("laptop.sqlite"));
        {
            HistoryDatabase local(path);
            QCOMPARE(local.open(), HistoryDatabase::Status::Open);
            for (const char *item : {"Tag", "Descriptor", "Message"}) {
                ChangeEntry entry;
                entry.time = QDateTime::currentDateTimeUtc().addDays(-1);
                entry.device = QStringLiteral("3C-9D-000001");
                entry.item = QLatin1String(item);
                ChangeLog log(local);
                QVERIFY(log.complete(log.begin({entry}), ChangeEntry::Outcome::Accepted, 0));
            }
        }
        frmHistoryServer dialog(path);
        dialog.grpServer->setChecked(true);
        dialog.txtHost->setText(QStringLiteral("127.0.0.1"));
        dialog.spnPort->setValue(server.port());
        dialog.txtDatabase->setText(QStringLiteral("takeover"));
        dialog.txtUser->setText(QStringLiteral("tech"));
        const QString location = dialog.location();
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(dialog.cmdSend, Qt::LeftButton);
            QVERIFY(!dialog.cmdSend->isEnabled());
            QTRY_VERIFY(dialog.cmdSend->isEnabled());
            QCOMPARE(dialog.lblResult->text(),
                     QStringLiteral("This computer's history is on the server."));
            QCOMPARE(dialog.prgSend->value(), dialog.prgSend->maximum());
        }
        HistoryDatabase team(location);
        QCOMPARE(team.open(), HistoryDatabase::Status::Open);
        QCOMPARE(ChangeLog(team).entries().size(), 3);

        QVERIFY(dialog.save());
        QCOMPARE(HistoryServerSettings::location(), location);
        QVERIFY(!HistoryServerSettings::setLocation(
            QStringLiteral("postgresql://tech:secret@127.0.0.1/takeover")));
        QCOMPARE(HistoryServerSettings::location(), location);
    }

    void withoutServerTheStatusBarSaysNothing()
    {
        m_rig = std::make_unique<MainWindowRig>(
            QStringList{"--history", m_dir.filePath(QStringLiteral("alone.sqlite"))});
        QVERIFY(!service()->uplink());
        QVERIFY(!m_rig->form().sbStatusBar()->historyPanel()->isVisibleTo(&m_rig->form()));
    }

    // Searched by tag, narrowed to what is due, exported as the user reads
    // it (a German user: decimal comma), and a double click opens the history.
    void fleetWindowFiltersExportsAndOpensTheHistory()
    {
        const QString path = m_dir.filePath(QStringLiteral("fleet.sqlite"));
        {
            HistoryDatabase db(path);
            QCOMPARE(db.open(), HistoryDatabase::Status::Open);
            CalibrationStore checks(db);
            const QString recent =
                QDateTime::currentDateTimeUtc().addDays(-10).toString(Qt::ISODate);
            QVERIFY(checks.store(check("3C-9D-000001", "PT-101", "2025-01-10T10:00:00Z", 0.05)));
            QVERIFY(
                checks.store(check("3C-9D-000001", "PT-101", recent.toLatin1().constData(), 0.13)));
            QVERIFY(checks.store(check("3C-9D-000002", "FT-202", "2024-02-01T10:00:00Z", 0.2)));
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_rig = std::make_unique<MainWindowRig>(QStringList{"--history", path});
        m_rig->form().runMenuCommand(QStringLiteral("mnuDeviceFleet"));
        auto *fleet = childWindow<frmFleet>(*m_rig);
        QVERIFY(fleet);
        QTRY_COMPARE(fleet->lvwFleet->topLevelItemCount(), 2);
        fleet->txtSearch->setText(QStringLiteral("pt-"));
        QCOMPARE(fleet->lvwFleet->topLevelItemCount(), 1);
        fleet->txtSearch->clear();
        fleet->chkDue->setChecked(true);
        fleet->spnDueDays->setValue(30);
        QCOMPARE(fleet->lvwFleet->topLevelItemCount(), 1);
        QCOMPARE(fleet->lvwFleet->topLevelItem(0)->text(1), QStringLiteral("FT-202"));
        fleet->chkDue->setChecked(false);

        ScriptedFileChooser chooser;
        ScriptedMessageBox box;
        chooser.enqueue(m_dir.filePath(QStringLiteral("fleet.csv")));
        QTest::mouseClick(fleet->cmdExport, Qt::LeftButton);
        QCOMPARE(box.texts(), QStringList());
        QFile file(m_dir.filePath(QStringLiteral("fleet.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], frmFleet::header().join(','));
        QVERIFY2(lines[1].startsWith(QStringLiteral("3C-9D-000001,PT-101,")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(QStringLiteral(",\"0,080\",")), qPrintable(lines[1]));

        QTreeWidgetItem *first = fleet->lvwFleet->topLevelItem(0);
        emit fleet->lvwFleet->itemDoubleClicked(first, 0);
        auto *history = childWindow<frmHistory>(*m_rig);
        QVERIFY(history);
        QCOMPARE(history->cmbDevice->currentData().toString(), QStringLiteral("3C-9D-000001"));
    }
};

VEX_TEST(TstTeamHistory)
#include "tst_TeamHistory.moc"
