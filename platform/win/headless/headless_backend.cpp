// The scripted display: input events come from a stream, one line each; the
// grid is printed as text when the script asks for it.
#include <deque>
#include <iostream>
#include <string>

#include "headless/event_script.h"
#include "headless/headless_backend.h"

namespace win16 {

namespace {

// Feeds the program from a script: NextEvent reads lines until one yields an event, queues what
// the line gave and hands it out one at a time. The streams are held by reference and must outlive
// the object.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(std::istream& input, std::ostream& output, std::ostream& errors, int width,
                    int height)
        : input_(input), output_(output), errors_(errors), width_(width), height_(height),
          blank_(width, height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Keeps only the grid's address, so the grid must live until the next Present or the last
    // print, and a print shows what it holds at that moment.
    void Present(const CellGrid& grid) override { shown_ = &grid; }

    InputEvent NextEvent() override {
        for (;;) {
            if (!pending_.empty()) {
                InputEvent event = pending_.front();
                pending_.pop_front();
                // A screen request is carried out here and never reaches the caller; it prints
                // only after the events queued before it were handed out.
                if (event.kind == InputEvent::Kind::Screen) {
                    PrintScreen();
                    continue;
                }
                return event;
            }
            std::string line;
            // At the end of the input the queue is already empty, and the caller gets a default
            // InputEvent.
            if (!std::getline(input_, line))
                return InputEvent{};
            // Blank and comment lines count too, so the number in a complaint matches the script.
            ++line_number_;
            // getline leaves the CR of a CR LF line, which would otherwise show up in the
            // complaint below.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<InputEvent> events;
            if (ParseScriptLine(line, events) == ScriptLine::Bad) {
                errors_ << "headless: line " << line_number_ << ": cannot read \"" << line
                        << "\", skipped\n";
                continue;
            }
            pending_.insert(pending_.end(), events.begin(), events.end());
        }
    }

  private:
    void PrintScreen() {
        // Before the first Present an empty grid of the chosen size is printed.
        const CellGrid& grid = shown_ ? *shown_ : blank_;
        output_ << "--- screen " << grid.Width() << "x" << grid.Height() << " ---\n"
                << grid.Dump() << "--- end of screen ---\n";
        // Flushed so that whoever drives the script through a pipe sees the screen before sending
        // more.
        output_.flush();
    }

    std::istream& input_;
    std::ostream& output_;
    std::ostream& errors_;
    int width_;
    int height_;
    CellGrid blank_;
    const CellGrid* shown_ = nullptr;
    std::deque<InputEvent> pending_;
    int line_number_ = 0;
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(std::istream& input, std::ostream& output,
                                             std::ostream& errors, int width, int height) {
    return std::make_unique<HeadlessBackend>(input, output, errors, width, height);
}

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
    return MakeHeadlessBackend(std::cin, std::cout, std::cerr, width, height);
}

} // namespace win16
