/*
 * Runs a session thread that resets the counters and then sleeps on m_exited until Stop sets
 * exit_remark to 1.
 */
#include "player/ffplaycore.h"

#include <cstring>

CStreamPlayer::~CStreamPlayer()
{
    StopPlay();
}

void CStreamPlayer::StartPlay(const char* url)
{
    if (!url) {
        return;
    }
    std::strncpy(input_filename, url, sizeof(input_filename) - 1);
    // strncpy writes no terminator when it fills its limit: of a 300-byte URL the first 255 bytes
    // stay, followed by this zero.
    input_filename[sizeof(input_filename) - 1] = '\0';
    if (!m_pThreadPlay) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Cleared before the thread exists, since Start would return at once on seeing a
            // leftover 1.
            exit_remark = 0;
            m_bQuit = false;
        }
        m_pThreadPlay = std::make_unique<std::thread>(&CStreamPlayer::Start, this);
    }
}

void CStreamPlayer::Start()
{
    Reset();
    // Waits for Stop on a condition instead of spinning.
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also catches a Stop that came before this wait.
    m_exited.wait(lock, [this] { return exit_remark == 1; });
}

void CStreamPlayer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (exit_remark == 1 && m_bQuit) {
            return;
        }
        exit_remark = 1;
        m_bQuit = true;
    }
    m_exited.notify_all();
}

void CStreamPlayer::StopPlay()
{
    // Must precede the join, which would otherwise wait forever.
    Stop();
    if (m_pThreadPlay) {
        m_pThreadPlay->join();
        m_pThreadPlay.reset();
    }
}

void CStreamPlayer::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    vframe_index = 0;
    aframe_index = 0;
    packet_index = 0;
}

bool CStreamPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pThreadPlay != nullptr && exit_remark == 0;
}
