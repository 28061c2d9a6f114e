// "Database" > "Create": the path of a new test database and its command.
#pragma once

#include <QObject>

#include "window/controls.h"

namespace harvel {

class CreatePanel : public QObject {
    Q_OBJECT
public:
    explicit CreatePanel(QWidget* client);

    QString typedPath() const;
    void setTypedPath(const QString& path);
    void open();  // shown on top, the path box focused
    void close();

signals:
    void createClicked();

private:
    Frame* frame_{};
    TextBox* pathBox_{};
};

}  // namespace harvel
