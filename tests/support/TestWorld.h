#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/FaultySystemCalls.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"

// The program's state over the test doubles, on the disk given: scripted boxes, a fixed clock
// and locale, scripted random numbers and a program end of the given kind (by default one that
// throws). A world whose disk is a member of its own puts that member in a base before this one.
template <typename End = ThrowingProgramEnd>
struct DoublesOn {
    explicit DoublesOn(Disk& disk, std::string cipherkey = "VTR")
        : services{boxes, disk, clock, locale, random, end, std::move(cipherkey), "", ""} {}
    DoublesOn(const DoublesOn&) = delete;
    DoublesOn& operator=(const DoublesOn&) = delete;

    FakeBoxes boxes;
    FixedClock clock;
    FixedLocale locale;
    ScriptedRandom random;
    End end;
    Services services;
    Module1 m{services};
};

struct RealDisk {
    PosixDisk disk;
};

// Wraps the real disk, e.g. in a worse writer to show that a check bites; null for none.
using DiskWrap = std::function<std::unique_ptr<Disk>(Disk& real)>;

// Puts a layer between the real disk and the system calls, e.g. a worse one to show that a
// check bites; null for none.
using CallsWrap = std::function<std::unique_ptr<SystemCalls>(SystemCalls& real)>;

// The real disk over system calls that fail on request, behind a disk that fails whole
// operations on request; a write chosen to fail fails inside the real one.
struct FaultyRealDisk {
    explicit FaultyRealDisk(const DiskWrap& wrap = {}, const CallsWrap& callsWrap = {})
        : layer(callsWrap ? callsWrap(calls) : nullptr),
          real(layer ? *layer : static_cast<SystemCalls&>(calls)),
          wrapped(wrap ? wrap(real) : nullptr),
          disk(wrapped ? *wrapped : real) {
        disk.failWritesInside([this](int number) { calls.failNext(FaultySystemCalls::Call::Write, errnoFor(number)); });
    }
    FaultySystemCalls calls;
    std::unique_ptr<SystemCalls> layer;
    PosixDisk real;
    std::unique_ptr<Disk> wrapped;
    FaultyDisk disk;
};

// The program's state over the test doubles on the real file system.
template <typename End = ThrowingProgramEnd>
struct PlainWorldEnding : RealDisk, DoublesOn<End> {
    explicit PlainWorldEnding(std::string cipherkey = "VTR") : DoublesOn<End>(disk, std::move(cipherkey)) {}
};
using PlainWorld = PlainWorldEnding<>;

// The same with the real file system behind a disk that fails on request.
template <typename End = ThrowingProgramEnd>
struct FaultyWorldEnding : FaultyRealDisk, DoublesOn<End> {
    FaultyWorldEnding() : DoublesOn<End>(disk) {}
};
using FaultyWorld = FaultyWorldEnding<>;

struct TempDir {
    TempFolder dir;
};

// A faulty world in a fresh temporary folder, which outlives everything in it.
struct TestWorld : TempDir, FaultyWorld {};
