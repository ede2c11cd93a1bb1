/*
 * Checks how dictionary XML becomes one table of texts per language, and what a lookup gives when
 * the document, the index or the key is bad. Each test reads a small document into its own
 * Dictionary, then asks for texts by language index and key. Where a problem should be reported,
 * log capture begins before the call that causes it.
 */
#include "core/Dictionary.h"

#include "platform/services/Log.h"

#include <gtest/gtest.h>

namespace {
// The first language sits inside a languages element and the second directly under the root, so
// reading must find both depths.
char const* const twoLanguages = R"(<?xml version="1.0" encoding="utf-8"?>
<dictionary>
  <languages>
    <language>
      <title>Hand\nassessment</title>
      <Slogin>Start; Exit\nnow</Slogin>
      <NombreEjercicicos>Tapping;Fingers;Pinch</NombreEjercicicos>
    </language>
  </languages>
  <language>
    <title>Valoración</title>
    <Slogin>Empezar; Salir</Slogin>
    <NombreEjercicicos>Golpeo;Dedos;Pinza</NombreEjercicicos>
  </language>
</dictionary>)";
}

TEST(Dictionary, ReadsEveryLanguageInDocumentOrder)
{
    Dictionary dictionary;
    ASSERT_TRUE(dictionary.read(twoLanguages));
    ASSERT_EQ(dictionary.count(), 2);
    // The raw string holds a backslash and an n, which come back as two characters, not as a line
    // break.
    EXPECT_EQ(dictionary.text(0, "title"), "Hand\\nassessment");
    EXPECT_EQ(dictionary.text(0, "Slogin"), "Start; Exit\\nnow");
    EXPECT_EQ(dictionary.text(1, "title"), "Valoración");
    EXPECT_EQ(dictionary.text(1, "NombreEjercicicos"), "Golpeo;Dedos;Pinza");
    EXPECT_EQ(dictionary.languages[1].size(), 3u);
}

TEST(Dictionary, MalformedTextLeavesNoLanguages)
{
    Dictionary dictionary;
    // A good read first gives the failed one two languages to clear.
    ASSERT_TRUE(dictionary.read(twoLanguages));
    Platform::Log::beginCapture();
    EXPECT_FALSE(dictionary.read("<dictionary><language><title>x</language>"));
    EXPECT_EQ(dictionary.count(), 0);
    EXPECT_TRUE(Platform::Log::contains("not well-formed"));
    EXPECT_EQ(dictionary.text(0, "title"), "");
}

TEST(Dictionary, UnknownIndexFallsBackToTheFirstLanguageLoggedOnce)
{
    Dictionary dictionary;
    ASSERT_TRUE(dictionary.read(twoLanguages));
    Platform::Log::beginCapture();
    // Index 2 is one past the end; its repeat adds no entry, so three lookups log two.
    for (int bad : { 2, 2, -1 })
        EXPECT_EQ(dictionary.text(bad, "Slogin"), "Start; Exit\\nnow");
    EXPECT_EQ(Platform::Log::captured().size(), 2u);
}

TEST(Dictionary, MissingKeyIsEmptyAndLogged)
{
    Dictionary dictionary;
    ASSERT_TRUE(dictionary.read(twoLanguages));
    Platform::Log::beginCapture();
    EXPECT_EQ(dictionary.text(1, "Purdue"), "");
    EXPECT_TRUE(Platform::Log::contains("language 1"));
    EXPECT_TRUE(Platform::Log::contains("Purdue"));
}

TEST(Dictionary, RepeatedKeyKeepsTheFirst)
{
    Dictionary dictionary;
    Platform::Log::beginCapture();
    ASSERT_TRUE(dictionary.read("<language><title>one</title><title>two</title><Grafo>g</Grafo></language>"));
    EXPECT_EQ(dictionary.text(0, "title"), "one");
    EXPECT_EQ(dictionary.text(0, "Grafo"), "g");
    EXPECT_TRUE(Platform::Log::contains("repeats the key title"));
}
