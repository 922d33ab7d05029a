// The login base: the password is checked by a connection of its own and kept nowhere.
#include "DialogTest.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "dialogs/TCF_Login.h"
#include "support/HostDb.h"

using etq::dialogs::TCF_Login;

namespace {

class DialogsLoginBase : public etq::test::DialogTest {};

TEST_F(DialogsLoginBase, ChecksThePasswordThroughASecondConnectionAndForgetsIt)
{
    etq::test::HostDb db;
    TCF_Login login;
    EXPECT_NO_THROW(login.checkPassword(db.user(), db.password()));
    EXPECT_FALSE(login.Database_Login->connected());
    EXPECT_THROW(login.checkPassword(db.user(), "senha-errada"), etq::db::DbError);
    EXPECT_THROW(login.checkPassword("NINGUEM", db.password()), etq::db::DbError);
    for (const QString& line : login.Database_Login->params())
        EXPECT_FALSE(line.toUpper().startsWith("PASSWORD")) << line.toStdString();
    EXPECT_EQ(login.Database_Login->param("USER NAME"), "NINGUEM");
    // The shared connection is untouched.
    EXPECT_TRUE(db.database().connected());
}

} // namespace
