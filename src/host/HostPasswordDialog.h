#pragma once
// The host program's own password prompt: the host logs in to its database before it
// hands its connection to the module.
#include <QDialog>

class QLineEdit;

namespace etq::host {

class HostPasswordDialog : public QDialog {
    Q_OBJECT
public:
    HostPasswordDialog(const QString& user, const QString& database, QWidget* parent = nullptr);

    QString password() const;

private:
    QLineEdit* password_ = nullptr;
};

} // namespace etq::host
