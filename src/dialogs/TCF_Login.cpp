/*
 * Builds the login form's user and password fields and checks a password by connecting a private
 * database object with it. The connection parameters are copied from the shared "Data_Base"
 * connection without its credentials, and the typed user and password are added. After the
 * connection attempt, a guard closes the connection and puts back the parameters with the user
 * name only.
 */
#include "dialogs/TCF_Login.h"

#include "db/Database.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace etq::dialogs {

namespace {

// Matches the name before '=' while ignoring case and surrounding spaces, so " User Name = x"
// counts.
bool isCredentialLine(const QString& line)
{
    const QString name = line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
    return name == QLatin1String("USER NAME") || name == QLatin1String("USERNAME")
        || name == QLatin1String("PASSWORD");
}

} // namespace

TCF_Login::TCF_Login(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("CF_Login"));
    auto* grid = new QGridLayout;
    clientLayout()->addLayout(grid);

    Image1 = new QLabel(clientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);

    Label3 = new QLabel(QStringLiteral("Digite o nome e a Senha do Usuário"), clientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label3, 0, 1, 1, 2);

    Label1 = new QLabel(QStringLiteral("Usuário"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(clientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(Edit1, 1, 2);

    Label2 = new QLabel(QStringLiteral("Senha"), clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(clientArea());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    Label2->setBuddy(Edit2);
    grid->addWidget(Label2, 2, 1);
    grid->addWidget(Edit2, 2, 2);

    // Passwords of the host are lower case: what the operator types becomes lower case.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString lower = text.toLower();
        if (lower != text) {
            // textEdited fires for typing but not for setText, so resetting the text does not
            // re-enter this handler. The caret is put back because setText moves it to the end.
            const int caret = Edit2->cursorPosition();
            Edit2->setText(lower);
            Edit2->setCursorPosition(caret);
        }
    });

    Database_Login = std::make_unique<db::Database>(QStringLiteral("Database_Login"));
}

TCF_Login::~TCF_Login() = default;

void TCF_Login::checkPassword(const QString& user, const QString& password)
{
    // Any connection left from an earlier check is closed before the parameters are replaced.
    Database_Login->disconnect();
    // Same database as the shared connection, other credentials.
    QStringList params;
    bool hasLocation = false;
    db::Database* shared = db::Database::find(QStringLiteral("Data_Base"));
    if (shared) {
        for (const QString& line : shared->params()) {
            if (isCredentialLine(line))
                continue;
            const QString name = line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
            // A PATH or DATABASE NAME line already says where the database is.
            hasLocation = hasLocation || name == QLatin1String("PATH")
                || name == QLatin1String("DATABASE NAME");
            params << line;
        }
        // Otherwise the location comes from the live shared connection; if that is not connected
        // either, no location is added.
        if (!hasLocation && shared->connected())
            params << QStringLiteral("PATH=") + shared->connection().location();
    }
    Database_Login->setParams(params + QStringList{QStringLiteral("USER NAME=") + user,
                                                   QStringLiteral("PASSWORD=") + password});
    // The guard is built before connect, so its destructor runs whether connect returns or throws:
    // it disconnects and sets parameters that keep the user name but not the password. It swallows
    // exceptions because one thrown during unwinding would end the program.
    struct ForgetPassword {
        db::Database& db;
        QStringList params;
        ~ForgetPassword()
        {
            try {
                db.disconnect();
                db.setParams(params);
            } catch (...) {
            }
        }
    } forget{*Database_Login, params + QStringList{QStringLiteral("USER NAME=") + user}};
    // A refusal comes out as the exception thrown here; on success the call returns normally, and
    // the connection is closed on the way out.
    Database_Login->connect();
}

} // namespace etq::dialogs
