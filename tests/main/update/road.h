// The update command with the main window's part played by the test, over
// a Site (site.h).
#pragma once

#include <QPlainTextEdit>
#include <QtTest>
#include <vector>

#include "site.h"
#include "support/controls.h"
#include "support/waits.h"
#include "update/transferwindow.h"
#include "update/updatecommand.h"

namespace harvel::test {

struct Road {
    update::UpdateCommand command;
    QStringList messages;
    QStringList titles;
    bool answerYes = true;
    int questions = 0, captionsCleared = 0, ends = 0;
    std::vector<bool> runningChanges;

    Road(const Site& site, const SigningKey& key, const QString& folder = {})
        : command(nullptr, folder.isEmpty() ? site.folder.path() : folder) {
        command.trustedKey = update::parsePublicKey(key.hex());
        command.message = [this](const QString& text, const QString& title) {
            messages << text;
            titles << title;
        };
        command.ask = [this](const QString& text, const QString& title) {
            ++questions;
            titles << title;
            messages << text;
            return answerYes;
        };
        command.clearCaption = [this] { ++captionsCleared; };
        command.endProgram = [this] { ++ends; };
        command.ftpLimits = kPatientFtpLimits;
        command.markerLimits = kPatientMarkerLimits;
        QObject::connect(&command, &update::UpdateCommand::runningChanged,
                         [this](bool r) { runningChanges.push_back(r); });
    }
    // "Check for updates", waiting (bounded) for the marker's answer.
    bool run() {
        command.run();
        return QTest::qWaitFor([this] { return !command.checkingMarker(); }, kEventWaitMs);
    }
    update::TransferWindow* window() const { return command.transferWindow(); }
    QStringList log() const {
        return window() ? transferLog(window())->toPlainText().split('\n') : QStringList();
    }
    // Waits (bounded) until the update is over or the transfer stopped.
    bool settle() {
        return QTest::qWaitFor(
            [this] { return !command.running() || (window() && !window()->transferring()); }, kEventWaitMs);
    }
};

}  // namespace harvel::test
