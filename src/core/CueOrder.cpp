/*
 * Orders cues by reel, then by cue number with digit runs taken as numbers, then by name.
 * nextToken cuts a cue number into runs of digits, letters or separators, and
 * compareCueNumbersNatural walks both texts token by token until a pair differs in type, length or
 * bytes. Each text has its own position, so the two advance independently and no state outlives a
 * comparison.
 */
#include "core/CueOrder.h"

#include <algorithm>
#include <string_view>

namespace quorvel
{

namespace
{
    // Classes of the C locale, byte by byte; bytes of UTF-8 sequences fall in none of them.
    bool isDigit (unsigned char c) { return c >= '0' && c <= '9'; }
    bool isAlpha (unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    // A space can only continue a separator run, as nextToken skips white space first: "1 -2"
    // equals "1-2", but "1- 2" sorts after it.
    bool isSeparator (unsigned char c) { return c == '-' || c == '.' || c == '/' || c == '_' || c == ' '; }

    bool isWhiteSpace (unsigned char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    char toLowerAscii (char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
    }

    enum class TokenType
    {
        end = 0,
        number = 1,
        alpha = 2,
        separator = 3
    };

    // Sets the order when token types differ, independently of the enum's own values: "1" comes
    // before "1-2", and that before "1a".
    int tokenTypeRank (TokenType type)
    {
        switch (type)
        {
            case TokenType::end: return 0;
            case TokenType::separator: return 1;
            case TokenType::number: return 2;
            case TokenType::alpha: return 3;
        }

        return 0;
    }

    // Tokens point into the cue number; letters are lower-cased while comparing, so sorting
    // thousands of cues allocates nothing.
    struct Token
    {
        TokenType type = TokenType::end;
        std::string_view text;
    };

    template <typename Predicate>
    std::size_t runEnd (std::string_view text, std::size_t position, Predicate predicate)
    {
        while (position < text.size() && predicate (static_cast<unsigned char> (text[position])))
            ++position;

        return position;
    }

    // Moves position past the token it returns, by at least one byte unless the text is used up,
    // so the comparison loop ends.
    Token nextToken (std::string_view text, std::size_t& position)
    {
        position = runEnd (text, position, isWhiteSpace);

        if (position >= text.size())
            return {};

        const auto first = static_cast<unsigned char> (text[position]);
        const auto start = position;

        if (isDigit (first))
        {
            position = runEnd (text, position, isDigit);
            auto significant = start;

            // Stops before the last digit so that "000" keeps one "0". Dropping leading zeros
            // makes "007" equal to "7".
            while (significant + 1 < position && text[significant] == '0')
                ++significant;

            return { TokenType::number, text.substr (significant, position - significant) };
        }

        if (isAlpha (first))
        {
            position = runEnd (text, position, isAlpha);
            return { TokenType::alpha, text.substr (start, position - start) };
        }

        if (isSeparator (first))
        {
            position = runEnd (text, position, isSeparator);
            return { TokenType::separator, text.substr (start, position - start) };
        }

        // Any other byte, such as one from a UTF-8 sequence, becomes a letter token of its own.
        ++position;
        return { TokenType::alpha, text.substr (start, 1) };
    }

    // Bytes compare as unsigned values after lower-casing A to Z; a proper prefix comes first.
    int compareLowerCased (std::string_view a, std::string_view b)
    {
        const auto length = std::min (a.size(), b.size());

        for (std::size_t i = 0; i < length; ++i)
        {
            const auto byteA = static_cast<unsigned char> (toLowerAscii (a[i]));
            const auto byteB = static_cast<unsigned char> (toLowerAscii (b[i]));

            if (byteA != byteB)
                return byteA < byteB ? -1 : 1;
        }

        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
} // namespace

int compareCueNumbersNatural (const std::string& a, const std::string& b)
{
    std::size_t positionA = 0;
    std::size_t positionB = 0;

    for (;;)
    {
        const auto tokenA = nextToken (a, positionA);
        const auto tokenB = nextToken (b, positionB);

        if (tokenA.type != tokenB.type)
            return tokenTypeRank (tokenA.type) < tokenTypeRank (tokenB.type) ? -1 : 1;

        if (tokenA.type == TokenType::end)
            return 0;

        // With leading zeros gone, more digits mean a larger number, so 9 comes before 10 with no
        // conversion that could overflow. Equal lengths go on to the byte comparison, which then
        // matches numeric order.
        if (tokenA.type == TokenType::number && tokenA.text.size() != tokenB.text.size())
            return tokenA.text.size() < tokenB.text.size() ? -1 : 1;

        // Separators never hold letters, so lower-casing leaves them as written.
        if (const auto byBytes = compareLowerCased (tokenA.text, tokenB.text); byBytes != 0)
            return byBytes;
    }
}

bool cueComesBeforeInCueOrder (const Cue& a, const Cue& b)
{
    if (a.reelNumber != b.reelNumber)
        return a.reelNumber < b.reelNumber;

    if (const auto byNumber = compareCueNumbersNatural (a.cueNumber, b.cueNumber); byNumber != 0)
        return byNumber < 0;

    // Digits in names are not read as numbers: "Part 10" comes before "Part 2".
    return compareLowerCased (a.cueName, b.cueName) < 0;
}

} // namespace quorvel
