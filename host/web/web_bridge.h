#pragma once

// The worker's link to the page, implemented in web_bridge.js: a wake counter to block on,
// the inbox the page fills, the ring of samples its audio side plays, and notes, pictures,
// changed files, the screen's text and the program's streams posted to it.

#include <cstddef>
#include <cstdint>

extern "C" {
int graf_web_wake_count();
void graf_web_wait(int seen, double timeout_ms);
std::size_t graf_web_read_inbox(char* into, std::size_t max);
int graf_web_audio_rate();
int graf_web_audio_queued();
int graf_web_audio_capacity();
void graf_web_audio_write(const float* samples, int count);
void graf_web_audio_wanted(int wanted);
void graf_web_post_rows(int top_px, int end_px, const void* rgba);
void graf_web_post_note(const char* what, int value);
void graf_web_restore_files(const char* directory);
void graf_web_post_text(const char* stream, const char* utf8, std::size_t size);
void graf_web_post_changes(const char* directory);
void graf_web_post_screen_text(const char* utf8, std::size_t size, int cursor_row,
                               int cursor_column);
void graf_web_remove_file(const char* directory, const char* name);
void graf_web_store_file(const char* directory, const char* name, const void* data,
                         std::size_t size);
}
