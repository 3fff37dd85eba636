// One file of a parallel batch, converted by a process of its own: the same
// program run as `tonecast --convert FILE --output OUTPUT`. What it prints is
// held until the batch may show it, in the order it was printed.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

class ChildConversion {
public:
    ChildConversion(std::string file, std::string output);
    ~ChildConversion();
    ChildConversion(ChildConversion&& other) noexcept;
    ChildConversion(const ChildConversion&) = delete;
    ChildConversion& operator=(const ChildConversion&) = delete;
    ChildConversion& operator=(ChildConversion&&) = delete;

    const std::string& File() const { return m_file; }
    // Text of standard error that the batch wrote for this file; it is shown
    // with the child's, in its place among them.
    void Note(const std::string& text);
    // Notes "tonecast: FILE: " and `line`.
    void Say(const std::string& line);

    // Starts the child with `flags` after --convert FILE --output OUTPUT;
    // false (said in its text) when no process could be started.
    bool Start(const std::vector<std::string>& flags);
    bool Running() const { return m_pid > 0 && !m_ended; }
    bool Ended() const { return m_ended; }
    // What the child converted: it exited with status 0.
    bool Converted() const { return m_converted; }

    // The pipes still open, to be polled for reading.
    std::vector<int> OpenPipes() const;
    // Reads what `pipe` holds; once both pipes are at their end the child is
    // waited for and its end said when it did not end by itself.
    void Drain(int pipe);
    // Passes `signal` on to a running child; one that then ends without
    // having converted its file is said to have been interrupted.
    void Signal(int signal);

    // Writes what the child printed (and what was said of it) as it was
    // printed: its standard output to `out`, its standard error to `err`.
    void Print(std::ostream& out, std::ostream& err) const;

private:
    struct Chunk {
        bool toOut;
        std::string text;
    };
    void Keep(bool toOut, const char* text, std::size_t length);
    void Reap();

    std::string m_file;
    std::string m_output;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_ended = false;
    bool m_converted = false;
    bool m_signalled = false;
    std::vector<Chunk> m_printed;
};
