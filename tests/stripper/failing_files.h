#ifndef TESTS_STRIPPER_FAILING_FILES_H
#define TESTS_STRIPPER_FAILING_FILES_H

// File services for tests that pass every operation to the real ones and
// log it, and that can make any operation fail, or do anything else at it
// (raise a signal, end the process), by its number in the run.

#include "dos/failure.h"
#include "dos/file_services.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zebtest {

struct Op {
    int index = 0; // counted from 1
    std::string kind;
    std::string name;   // DOS name, for handle operations the name it was opened with
    bool write = false; // handle opened for writing
};

// Passes every operation to the host file services, unless decide() returns
// a failure number for it: then the operation is not done (a close still
// releases its handle) and fails with that number.
class FailingFiles : public dos::FileServices {
  public:
    FailingFiles(dos::FileServices& real, std::function<int(const Op&)> decide)
        : real_(real), decide_(std::move(decide)) {}

    std::vector<Op> log;

    int open_read(const std::string& name) override {
        step("open_read", name, false);
        int h = real_.open_read(name);
        handles_[h] = {name, false};
        return h;
    }
    int open_write(const std::string& name) override {
        step("open_write", name, true);
        int h = real_.open_write(name);
        handles_[h] = {name, true};
        return h;
    }
    std::size_t read(int h, char* b, std::size_t n) override {
        step("read", handles_[h].first, handles_[h].second);
        return real_.read(h, b, n);
    }
    void write(int h, const char* b, std::size_t n) override {
        step("write", handles_[h].first, handles_[h].second);
        real_.write(h, b, n);
    }
    void close(int h) override {
        auto [name, w] = handles_[h];
        handles_.erase(h);
        int failure = decide_(record("close", name, w));
        real_.close(h);
        if (failure != 0)
            throw dos::Failure(failure);
    }
    void remove(const std::string& name) override {
        step("remove", name, false);
        real_.remove(name);
    }
    void remove_written(const std::string& name) override {
        step("remove", name, false);
        real_.remove_written(name);
    }
    void rename(const std::string& from, const std::string& to) override {
        step("rename", from + ">" + to, false);
        real_.rename(from, to);
    }
    void write_out() override {
        step("write_out", "", false);
        real_.write_out();
    }
    // Passed on and not counted: these never fail, so they are no step to fail at.
    void note_on_file(int h, const std::string& note) override { real_.note_on_file(h, note); }
    std::string note_of_file(const std::string& name) override { return real_.note_of_file(name); }
    std::vector<std::string> move_other_spellings(const std::string& name,
                                                  const std::vector<std::string>& to) override {
        return real_.move_other_spellings(name, to);
    }
    std::size_t length(int h) override { return real_.length(h); }

  private:
    const Op& record(const std::string& kind, const std::string& name, bool w) {
        log.push_back(Op{static_cast<int>(log.size()) + 1, kind, name, w});
        return log.back();
    }
    void step(const std::string& kind, const std::string& name, bool w) {
        if (int failure = decide_(record(kind, name, w)))
            throw dos::Failure(failure);
    }

    dos::FileServices& real_;
    std::function<int(const Op&)> decide_;
    std::map<int, std::pair<std::string, bool>> handles_;
};

} // namespace zebtest

#endif
