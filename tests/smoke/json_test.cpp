/*
 * Exercises cJSON in both directions: reading literal text into a tree, and building a tree,
 * printing it and parsing the result. Trees are held by an owning pointer that deletes the root
 * and everything below it, while items looked up inside a tree are borrowed and live only as long
 * as that root.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Malformed text gives a null pointer, which callers must test before using the tree.
JsonPtr parse(const char *text) {
    return JsonPtr(cJSON_Parse(text), cJSON_Delete);
}

TEST(SmokeJson, ReadsNestedValuesAndUtf8Strings) {
    const JsonPtr root = parse(R"({
    "title": "Soir\u00e9e jeux",
    "volume": 0.75,
    "fullscreen": true,
    "games": [ {"id": "quiz", "maxPlayers": 8}, {"id": "draw", "maxPlayers": 6} ]
  })");
    ASSERT_NE(root, nullptr) << cJSON_GetErrorPtr();

    const cJSON *title = cJSON_GetObjectItemCaseSensitive(root.get(), "title");
    ASSERT_TRUE(cJSON_IsString(title));
    // The literal is split because a hex escape takes every hex digit after it, and the "e" of "e
    // jeux" would join \xa9.
    EXPECT_STREQ(title->valuestring,
                 "Soir\xc3\xa9"
                 "e jeux");
    EXPECT_DOUBLE_EQ(cJSON_GetObjectItemCaseSensitive(root.get(), "volume")->valuedouble, 0.75);
    EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(root.get(), "fullscreen")));
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(root.get(), "Title"), nullptr);

    const cJSON *games = cJSON_GetObjectItemCaseSensitive(root.get(), "games");
    ASSERT_TRUE(cJSON_IsArray(games));
    ASSERT_EQ(cJSON_GetArraySize(games), 2);
    const cJSON *second = cJSON_GetArrayItem(games, 1);
    EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(second, "id")->valuestring, "draw");
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(second, "maxPlayers")->valueint, 6);
}

TEST(SmokeJson, PrintedDocumentParsesBackUnchanged) {
    JsonPtr built(cJSON_CreateObject(), cJSON_Delete);
    cJSON_AddStringToObject(built.get(), "name", "caf\xc3\xa9 \"quoted\"");
    cJSON_AddNumberToObject(built.get(), "score", -1234);
    // The object takes ownership of the array, so only the root is freed.
    cJSON_AddItemToObject(built.get(), "tags", cJSON_CreateArray());

    // The printed text comes from cJSON's allocator and needs cJSON_free.
    std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(built.get()), cJSON_free);
    ASSERT_NE(text, nullptr);
    const JsonPtr reparsed = parse(text.get());
    ASSERT_NE(reparsed, nullptr) << text.get();
    EXPECT_TRUE(cJSON_Compare(built.get(), reparsed.get(), /*case_sensitive=*/true)) << text.get();
}

TEST(SmokeJson, RejectsMalformedText) {
    for (const char *text : {"", "{", R"({"a": })", R"({"a": 1,})", "[1 2]", R"("unterminated)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse(text), nullptr);
    }
}

}  // namespace
