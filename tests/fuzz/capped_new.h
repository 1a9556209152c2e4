// A cap on the size of one operator new request, in force while an
// AllocationCap lives (see capped_new.cpp for why the console target has it).
#ifndef CAPPED_NEW_H
#define CAPPED_NEW_H

namespace fuzz {

// Only the code under test is capped; libFuzzer's own start-up needs more.
class AllocationCap {
public:
    AllocationCap();
    ~AllocationCap();
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;
};

}  // namespace fuzz

#endif
