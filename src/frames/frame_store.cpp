/*
 * Keeps rows of the project database's "config" table as key and text pairs, and stores the four
 * frame counters there as decimal strings. store_frame_counters wraps all four writes in one
 * transaction, so they land together.
 */
#include "frames/frame_store.h"

#include <charconv>

#include "project/kv_rows.h"

namespace pixora {

void put_config_key(sqlite_db& db, const std::string& key, const std::string& value) {
    // Delete and insert: an old project whose table lacks the row, or holds
    // it twice, ends with exactly one.
    erase_config_key(db, key);
    db.prepare("INSERT INTO config (variable, content) VALUES (?1, ?2)")
        .bind(1, key)
        .bind(2, value)
        .run();
}

void erase_config_key(sqlite_db& db, const std::string& key) {
    db.prepare("DELETE FROM config WHERE variable = ?1").bind(1, key).run();
}

std::optional<std::string> config_key(sqlite_db& db, const std::string& key) {
    return read_kv(db, "config", key, "content");
}

void write_frame_counters(sqlite_db& db, const frame_counters& c) {
    // The order must match kCounterKeys (rgb, w, y, z), because the two arrays are paired by
    // index.
    const std::int64_t values[] = {c.rgb_TotalFrames, c.w_TotalFrames, c.y_TotalFrames,
                                   c.z_TotalFrames};
    for (std::size_t i = 0; i < std::size(kCounterKeys); ++i) {
        put_config_key(db, kCounterKeys[i], std::to_string(values[i]));
    }
}

void store_frame_counters(sqlite_db& db, const frame_counters& c) {
    sqlite_transaction tx(db);
    write_frame_counters(db, c);
    tx.commit();
}

frame_counters read_frame_counters(sqlite_db& db) {
    std::int64_t values[4] = {};
    for (std::size_t i = 0; i < std::size(kCounterKeys); ++i) {
        const auto text = config_key(db, kCounterKeys[i]);
        if (text) {
            // from_chars leaves values[i] at 0 when the text does not start with a number, and it
            // ignores text after the digits, so "12abc" reads as 12.
            std::from_chars(text->data(), text->data() + text->size(), values[i]);
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace pixora
