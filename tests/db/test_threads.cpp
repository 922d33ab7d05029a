// One connection shared by threads: each statement holds the lock for its duration.
#include "DbTestSupport.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace etq::db;

// Two threads share one connection. Each runs, 300 times, a block that inserts two rows for its
// owner and then counts that owner's rows; an odd count would mean the thread saw its pair half
// done. At the end, 2 threads × 300 blocks × 2 rows gives 1200 rows, each with its own sequence
// ID.
TEST(DbThreads, TwoThreadsHammeringOneConnection)
{
    auto c = test::memoryConnection();
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER, DONO NUMBER, PASSO NUMBER)"));
    c->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_CAIXA"));
    constexpr int kPerThread = 300;
    // These are atomic because both threads increment them. A thrown error ends that thread's loop
    // and counts once.
    std::atomic<int> failures{0};
    std::atomic<int> torn{0};
    auto worker = [&](int owner) {
        try {
            Query ins(*c);
            ins.setSql(QStringLiteral("BEGIN INSERT INTO ORBIS_PCP.CAIXA VALUES (ORBIS_PCP.SQ_CAIXA.NEXTVAL, :D, 1); "
                                      "INSERT INTO ORBIS_PCP.CAIXA VALUES (ORBIS_PCP.SQ_CAIXA.NEXTVAL, :D, 2); END;"));
            Query check(*c);
            check.setSql(QStringLiteral("SELECT COUNT(*) N FROM ORBIS_PCP.CAIXA WHERE DONO = :D"));
            for (int i = 0; i < kPerThread; ++i) {
                // The owner is bound again before each run of each statement.
                ins.setInteger(QStringLiteral("D"), owner);
                ins.execSQL();
                check.setInteger(QStringLiteral("D"), owner);
                check.open();
                // A block runs whole: this thread never sees half of its own pair.
                if (check.fieldByName(QStringLiteral("N")).asInteger() % 2 != 0)
                    ++torn;
            }
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(worker, 1);
    std::thread b(worker, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 4 * kPerThread);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM ORBIS_PCP.CAIXA")).toInt(), 4 * kPerThread);
}
