#include "data/Connection.h"

namespace data {

void Connection::afterTransaction(std::function<void()> call)
{
    m_afterTransaction.push_back(std::move(call));
    transactionsMayHaveEnded();
}

// A transaction the file itself ended (outside this connection's calls) leaves its calls waiting
// until the next call here finds none open.
void Connection::transactionsMayHaveEnded()
{
    if (inTransaction())
        return;
    std::vector<std::function<void()>> calls;
    calls.swap(m_afterTransaction);
    for (const std::function<void()> &call : calls)
        call();
}

}  // namespace data
