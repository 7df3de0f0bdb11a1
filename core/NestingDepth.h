// The one bound on how deeply a reader of outside text (SQL, stored selects, XML) recurses: a
// text nested deeper is refused with a clear error instead of running the stack out and
// aborting the program. Each recursive reader keeps a counter and holds a NestingDepth for every
// level it enters.
#pragma once

namespace core {

class NestingDepth {
public:
    // Deep enough for any text a user or the program writes, shallow enough for the stack of a
    // sanitized debug build.
    static constexpr int kLimit = 200;

    explicit NestingDepth(int &depth) : m_depth(depth) { ++m_depth; }
    ~NestingDepth() { --m_depth; }
    NestingDepth(const NestingDepth &) = delete;
    NestingDepth &operator=(const NestingDepth &) = delete;

    // The level just entered lies beyond the bound: the caller refuses the text.
    bool tooDeep() const { return m_depth > kLimit; }

private:
    int &m_depth;
};

}  // namespace core
