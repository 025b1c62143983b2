#include "TwoHalves.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// While set, no thread can be started, as when a process has used up its threads.
std::atomic<bool> threadsRefused{false};

class NoThreadToBeHad
{
public:
    NoThreadToBeHad() { threadsRefused = true; }
    ~NoThreadToBeHad() { threadsRefused = false; }
    NoThreadToBeHad(const NoThreadToBeHad &) = delete;
    NoThreadToBeHad &operator=(const NoThreadToBeHad &) = delete;
};

// Whether a thread can be started now.
bool threadStarts()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace

// Takes the place of the C library's function for the whole test binary, std::thread
// and QtTest's own threads included, so that the code under test meets a refused
// thread exactly as the system gives it, with no hook of its own.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument) noexcept
{
    if (threadsRefused)
        return EAGAIN;
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, start, argument);
}

namespace {

struct Part
{
    size_t first = 0;
    size_t end = 0;
    bool onThisThread = false;
    bool operator==(const Part &) const = default;
};

// What a run gave each part of the work, in the order the parts began.
class Parts
{
public:
    void record(size_t first, size_t end)
    {
        const std::lock_guard lock(m_mutex);
        m_parts.push_back({first, end, std::this_thread::get_id() == m_thisThread});
    }
    std::vector<Part> sorted() const
    {
        std::vector<Part> parts = m_parts;
        std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.first < b.first; });
        return parts;
    }

private:
    const std::thread::id m_thisThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::vector<Part> m_parts;
};

bool twoCores()
{
    return std::thread::hardware_concurrency() >= 2;
}

// Waits for `flag` from the other thread, for a while: work that should have run on
// two threads and ran on one would otherwise wait for ever.
void waitFor(const std::atomic<bool> &flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!flag && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Part>)

class TestTwoHalves : public QObject
{
    Q_OBJECT

private slots:
    void partsOfTheWork_data();
    void partsOfTheWork();
    void errorOfAHalf_data();
    void errorOfAHalf();
    void sideBySide_data();
    void sideBySide();
    void errorOfHereWaitsForBeside();
};

void TestTwoHalves::partsOfTheWork_data()
{
    QTest::addColumn<size_t>("count");
    QTest::addColumn<bool>("worthIt");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<std::vector<Part>>("parts");

    QTest::newRow("second half not on a thread of its own")
        << size_t(7) << true << false << std::vector<Part>{{0, 3, true}, {3, 7, false}};
    QTest::newRow("two items not split in two")
        << size_t(2) << true << false << std::vector<Part>{{0, 1, true}, {1, 2, false}};
    QTest::newRow("a thread for work not worth it") << size_t(7) << false << false << std::vector<Part>{{0, 7, true}};
    QTest::newRow("a thread for a single item") << size_t(1) << true << false << std::vector<Part>{{0, 1, true}};
    QTest::newRow("work lost when no thread can be started")
        << size_t(7) << true << true << std::vector<Part>{{0, 7, true}};
}

void TestTwoHalves::partsOfTheWork()
{
    QFETCH(size_t, count);
    QFETCH(bool, worthIt);
    QFETCH(bool, refused);
    QFETCH(std::vector<Part>, parts);

    if (!twoCores() && parts.size() == 2)
        QSKIP("this machine has one core: the work runs in one go");
    Parts seen;
    if (refused) {
        const NoThreadToBeHad noThread;
        QVERIFY(!threadStarts());
        RunInTwoHalves(count, worthIt, [&](size_t first, size_t end) { seen.record(first, end); });
    } else {
        RunInTwoHalves(count, worthIt, [&](size_t first, size_t end) { seen.record(first, end); });
    }
    QCOMPARE(seen.sorted(), parts);
}

// Each half that fails says which it is. When both fail the first half's error is
// thrown; whichever is thrown, it comes only once the other half has ended.
void TestTwoHalves::errorOfAHalf_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("thrown");

    QTest::newRow("error of the first half lost") << true << false << false << u"first"_s;
    QTest::newRow("error of the second half lost") << false << true << false << u"second"_s;
    QTest::newRow("both failed, the second half's error thrown") << true << true << false << u"first"_s;
    QTest::newRow("error lost without a thread") << false << true << true << u"second"_s;
}

void TestTwoHalves::errorOfAHalf()
{
    QFETCH(bool, firstFails);
    QFETCH(bool, secondFails);
    QFETCH(bool, refused);
    QFETCH(QString, thrown);

    if (!twoCores() && !refused)
        QSKIP("this machine has one core: the work runs in one go");
    constexpr size_t Count = 10;
    constexpr size_t Half = Count / 2;
    std::atomic<bool> firstFailing{false};
    std::atomic<size_t> done{0};
    const auto work = [&](size_t first, size_t end) {
        for (size_t item = first; item < end; ++item) {
            // The second half keeps going until the first has failed, so that a
            // failure that did not wait for it would find it unfinished.
            if (item == Half && firstFails && !refused)
                waitFor(firstFailing);
            if (item == 0 && firstFails) {
                firstFailing = true;
                throw std::runtime_error("first");
            }
            if (item == Half && secondFails)
                throw std::runtime_error("second");
            ++done;
        }
    };
    std::optional<NoThreadToBeHad> noThread;
    if (refused)
        noThread.emplace();
    QString caught;
    try {
        RunInTwoHalves(Count, true, work);
    } catch (const std::runtime_error &error) {
        caught = QString::fromLatin1(error.what());
    }
    noThread.reset();
    QCOMPARE(caught, thrown);
    // A half that does not fail runs to its end; one that fails stops at its first item.
    if (!refused)
        QCOMPARE(done.load(), (firstFails ? 0 : Half) + (secondFails ? 0 : Count - Half));
}

void TestTwoHalves::sideBySide_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("besideOnThisThread");

    QTest::newRow("beside not on a thread of its own") << false << false;
    QTest::newRow("beside lost when no thread can be started") << true << true;
}

void TestTwoHalves::sideBySide()
{
    QFETCH(bool, refused);
    QFETCH(bool, besideOnThisThread);

    if (!twoCores() && !refused)
        QSKIP("this machine has one core: the two run one after the other");
    const std::thread::id thisThread = std::this_thread::get_id();
    std::atomic<int> started{0};
    std::optional<std::pair<int, bool>> here;
    std::optional<std::pair<int, bool>> beside;
    std::optional<NoThreadToBeHad> noThread;
    if (refused)
        noThread.emplace();
    RunSideBySide([&] { here.emplace(started++, std::this_thread::get_id() == thisThread); },
                  [&] { beside.emplace(started++, std::this_thread::get_id() == thisThread); });
    noThread.reset();
    QVERIFY(here && beside);
    QVERIFY(here->second);
    QCOMPARE(beside->second, besideOnThisThread);
    // Without a thread the two run in the order the function promises.
    if (refused)
        QCOMPARE(here->first, 0);
}

// An error of `here` is thrown only once `beside` is done, and before any of `beside`'s.
void TestTwoHalves::errorOfHereWaitsForBeside()
{
    if (!twoCores())
        QSKIP("this machine has one core: the two run one after the other");
    std::atomic<bool> hereFailing{false};
    bool besideDone = false;
    QString caught;
    try {
        RunSideBySide(
            [&] {
                hereFailing = true;
                throw std::runtime_error("here");
            },
            [&] {
                waitFor(hereFailing);
                besideDone = true;
                throw std::runtime_error("beside");
            });
    } catch (const std::runtime_error &error) {
        caught = QString::fromLatin1(error.what());
    }
    QCOMPARE(caught, u"here"_s);
    QVERIFY(besideDone);
}

QTEST_GUILESS_MAIN(TestTwoHalves)
#include "tst_twohalves.moc"
