/*
 * Ties each record type to its table through one template specialisation per record, so that
 * generic code can build queries, read rows and bind inserts without knowing the record. A Reader
 * is made from a prepared query and then used for each row of that same query. The columns list
 * and bind must agree in order, because values reach their parameters by position. The primary
 * template is only declared, so using a record without a specialisation fails to compile.
 */
#pragma once

#include "src/words/Category.h"
#include "src/words/CategoryEntry.h"
#include "src/words/CategoryEntryNoSigns.h"
#include "src/words/CategoryLetterAllowed.h"
#include "src/words/CategoryLetterLookup.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <array>
#include <string_view>

namespace lanes {

// How a record type maps onto its table: the table is named after the record, one column per
// field of the same name. Rows are read by column name, so the column order of a file is free.
// `Reader` finds the columns of a prepared query once and then reads its rows; `columns` lists the
// fields after `Id` in insert order and `bind` binds them from parameter `first` on.
template <class Record> struct RecordTable;

template <> struct RecordTable<Category> {
    static constexpr std::string_view name = "Category";
    static constexpr std::array<std::string_view, 3> columns = {"Title", "CategoryDescription", "Tag"};
    struct Reader {
        // Looks up each name among the result columns. SQLiteCpp throws when a name is absent, so
        // the query must select Id and all the fields, and a mismatch shows up before any row is
        // read.
        explicit Reader(const SQLite::Statement& query)
            : id(query.getColumnIndex("Id")), title(query.getColumnIndex("Title")),
              description(query.getColumnIndex("CategoryDescription")), tag(query.getColumnIndex("Tag")) {}
        // Needs a statement that is standing on a row, after a successful executeStep. The braces
        // fill the record by position, so their order must follow the record's fields.
        Category read(const SQLite::Statement& row) const {
            return {row.getColumn(id).getInt(), row.getColumn(title).getString(),
                    row.getColumn(description).getString(), row.getColumn(tag).getString()};
        }
        // Column positions in the result, counted from 0, unlike bind parameters, which count from
        // 1.
        int id, title, description, tag;
    };
    // Id is not bound here. With first = 1 the fields take parameters 1, 2 and 3; with first = 2
    // they take 2, 3 and 4, leaving parameter 1 to the caller. SQLiteCpp copies the bound text, so
    // the record need not outlive the call.
    static void bind(SQLite::Statement& insert, const Category& record, int first = 1) {
        insert.bind(first, record.Title);
        insert.bind(first + 1, record.CategoryDescription);
        insert.bind(first + 2, record.Tag);
    }
};

// Maps the displayed answers. The tier is not among the fields, so neither read nor bind touches
// it.
template <> struct RecordTable<CategoryEntry> {
    static constexpr std::string_view name = "CategoryEntry";
    static constexpr std::array<std::string_view, 2> columns = {"CategoryId", "Entry"};
    struct Reader {
        explicit Reader(const SQLite::Statement& query)
            : id(query.getColumnIndex("Id")), categoryId(query.getColumnIndex("CategoryId")),
              entry(query.getColumnIndex("Entry")) {}
        CategoryEntry read(const SQLite::Statement& row) const {
            return {row.getColumn(id).getInt(), row.getColumn(categoryId).getInt(),
                    row.getColumn(entry).getString()};
        }
        int id, categoryId, entry;
    };
    // Uses two parameters, so a further record bound to the same statement would start at first +
    // 2.
    static void bind(SQLite::Statement& insert, const CategoryEntry& record, int first = 1) {
        insert.bind(first, record.CategoryId);
        insert.bind(first + 1, record.Entry);
    }
};

// Maps the reduced answers. Each row has its own Id and also carries EntryId, the Id of the
// displayed answer it belongs to.
template <> struct RecordTable<CategoryEntryNoSigns> {
    static constexpr std::string_view name = "CategoryEntryNoSigns";
    static constexpr std::array<std::string_view, 3> columns = {"CategoryId", "EntryId", "Entry"};
    struct Reader {
        explicit Reader(const SQLite::Statement& query)
            : id(query.getColumnIndex("Id")), categoryId(query.getColumnIndex("CategoryId")),
              entryId(query.getColumnIndex("EntryId")), entry(query.getColumnIndex("Entry")) {}
        CategoryEntryNoSigns read(const SQLite::Statement& row) const {
            return {row.getColumn(id).getInt(), row.getColumn(categoryId).getInt(),
                    row.getColumn(entryId).getInt(), row.getColumn(entry).getString()};
        }
        int id, categoryId, entryId, entry;
    };
    // CategoryId and EntryId are both integers, so swapping them here would compile and store
    // wrong links without an error.
    static void bind(SQLite::Statement& insert, const CategoryEntryNoSigns& record, int first = 1) {
        insert.bind(first, record.CategoryId);
        insert.bind(first + 1, record.EntryId);
        insert.bind(first + 2, record.Entry);
    }
};

template <> struct RecordTable<CategoryLetterAllowed> {
    static constexpr std::string_view name = "CategoryLetterAllowed";
    static constexpr std::array<std::string_view, 3> columns = {"CategoryId", "Letter", "CompletionRate"};
    struct Reader {
        explicit Reader(const SQLite::Statement& query)
            : id(query.getColumnIndex("Id")), categoryId(query.getColumnIndex("CategoryId")),
              letter(query.getColumnIndex("Letter")), completionRate(query.getColumnIndex("CompletionRate")) {
        }
        // The rate is read as text even though it is stored as a number; SQLite converts it, so a
        // stored 72.5 arrives as "72.5".
        CategoryLetterAllowed read(const SQLite::Statement& row) const {
            return {row.getColumn(id).getInt(), row.getColumn(categoryId).getInt(),
                    row.getColumn(letter).getString(), row.getColumn(completionRate).getString()};
        }
        int id, categoryId, letter, completionRate;
    };
    // The rate goes in as text; the column's numeric affinity stores it as a number, which the
    // range queries need.
    static void bind(SQLite::Statement& insert, const CategoryLetterAllowed& record, int first = 1) {
        insert.bind(first, record.CategoryId);
        insert.bind(first + 1, record.Letter);
        insert.bind(first + 2, record.CompletionRate);
    }
};

// Same shape as the letter rules, but the last field is a whole number and is both read and bound
// as an integer.
template <> struct RecordTable<CategoryLetterLookup> {
    static constexpr std::string_view name = "CategoryLetterLookup";
    static constexpr std::array<std::string_view, 3> columns = {"CategoryId", "Letter", "Count"};
    struct Reader {
        explicit Reader(const SQLite::Statement& query)
            : id(query.getColumnIndex("Id")), categoryId(query.getColumnIndex("CategoryId")),
              letter(query.getColumnIndex("Letter")), count(query.getColumnIndex("Count")) {}
        CategoryLetterLookup read(const SQLite::Statement& row) const {
            return {row.getColumn(id).getInt(), row.getColumn(categoryId).getInt(),
                    row.getColumn(letter).getString(), row.getColumn(count).getInt()};
        }
        int id, categoryId, letter, count;
    };
    // The order follows columns: a field added there needs its own bind at the matching offset, as
    // well as a place in Reader.
    static void bind(SQLite::Statement& insert, const CategoryLetterLookup& record, int first = 1) {
        insert.bind(first, record.CategoryId);
        insert.bind(first + 1, record.Letter);
        insert.bind(first + 2, record.Count);
    }
};

} // namespace lanes
