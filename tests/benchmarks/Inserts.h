// The single-row insert both benchmark programs measure: rows written inside a transaction that
// is rolled back every thousand rows (outside the timing), so that every variant writes into
// the same table, not into one its forerunner grew, and the time is the statement's, not the
// disk's; and the contact row the SQLite baseline binds.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace bench {

constexpr int kInsertBatch = 1000;

template <typename Begin, typename End, typename Insert>
void insertInBatches(benchmark::State &state, Begin begin, End end, Insert insert)
{
    begin();
    int inBatch = 0;
    for (auto _ : state) {
        if (inBatch == kInsertBatch) {
            state.PauseTiming();
            end();
            begin();
            inBatch = 0;
            state.ResumeTiming();
        }
        if (!insert(1 + inBatch++))
            state.SkipWithError("the row was not written");
    }
    end();
}

// One side's turn of a pair that takes turns: kInsertBatch rows in one transaction, rolled back
// outside the timing. The time a row in ns; negative when a row was not written.
template <typename Begin, typename End, typename Insert>
double insertTurnNs(Begin begin, End end, Insert insert)
{
    begin();
    bool done = true;
    const auto start = std::chrono::steady_clock::now();
    for (int key = 1; key <= kInsertBatch; ++key)
        done = insert(key) && done;
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    end();
    return done ? elapsed.count() / kInsertBatch : -1;
}

// Binds ?1 to ?6 of "INSERT INTO tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, bo届先G, ...)".
inline void bindContact(sqlite3_stmt *statement, int key)
{
    sqlite3_bind_int(statement, 1, key);
    sqlite3_bind_int(statement, 2, 1001);
    sqlite3_bind_text(statement, 3, "自宅", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 4, "O'Brien 商会", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 5, "03-1111-2222", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 6, 1);
}

}  // namespace bench
