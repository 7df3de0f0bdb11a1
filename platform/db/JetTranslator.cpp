/*
 * Builds a JetParser for this one statement and returns what its run yields; nothing is kept
 * between calls.
 */
#include "platform/db/JetTranslator.h"

#include "platform/db/JetParser.h"

namespace platform::db {

Translation JetTranslator::translate(const TokenizedStatement &statement, const Context &context)
{
    return JetParser(statement, context).run();
}

}  // namespace platform::db
