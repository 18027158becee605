#pragma once
// An earlier callback player kept beside the preview pipeline. It keeps the
// URL and a play thread that lives from StartPlay until StopPlay; it reads
// no packet and delivers no picture. Nothing in the program uses it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CDecoderDevice;

class CStreamPlayer
{
public:
    CStreamPlayer() = default;
    virtual ~CStreamPlayer();

    CStreamPlayer(const CStreamPlayer&) = delete;
    CStreamPlayer& operator=(const CStreamPlayer&) = delete;

    // Keeps url (at most 255 bytes) and starts the play thread unless it runs.
    void StartPlay(const char* url);
    // Stop, then joins the play thread.
    void StopPlay();
    // Ends the play session if it has not ended yet.
    void Stop();
    // The play session: runs on the play thread until Stop.
    void Start();
    void Reset();

    const char* url() const { return input_filename; }
    bool isPlaying() const;

private:
    char input_filename[256] = {};
    int exit_remark = 1; // 1 once the session has ended
    int vframe_index = 0;
    int aframe_index = 0;
    int packet_index = 0;
    std::unique_ptr<std::thread> m_pThreadPlay;
    bool m_bQuit = false;
    CDecoderDevice* m_pCallBack = nullptr;
    mutable std::mutex m_mutex; // guards exit_remark, m_bQuit and the counters
    std::condition_variable m_exited;
};
