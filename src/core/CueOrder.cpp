#include "core/CueOrder.h"

namespace quorvel
{

namespace
{
    // Classes of the C locale, byte by byte; bytes of UTF-8 sequences fall in none of them.
    bool isDigit (unsigned char c) { return c >= '0' && c <= '9'; }
    bool isAlpha (unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    bool isSeparator (unsigned char c) { return c == '-' || c == '.' || c == '/' || c == '_' || c == ' '; }

    bool isWhiteSpace (unsigned char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    char toLowerAscii (char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
    }

    std::string normaliseText (std::string text)
    {
        for (auto& c : text)
            c = toLowerAscii (c);

        return text;
    }

    enum class TokenType
    {
        end = 0,
        number = 1,
        alpha = 2,
        separator = 3
    };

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

    struct Token
    {
        TokenType type = TokenType::end;
        std::string text;
    };

    template <typename Predicate>
    std::size_t runEnd (const std::string& text, std::size_t position, Predicate predicate)
    {
        while (position < text.size() && predicate (static_cast<unsigned char> (text[position])))
            ++position;

        return position;
    }

    Token nextToken (const std::string& text, std::size_t& position)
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

            while (significant + 1 < position && text[significant] == '0')
                ++significant;

            return { TokenType::number, text.substr (significant, position - significant) };
        }

        if (isAlpha (first))
        {
            position = runEnd (text, position, isAlpha);
            return { TokenType::alpha, normaliseText (text.substr (start, position - start)) };
        }

        if (isSeparator (first))
        {
            position = runEnd (text, position, isSeparator);
            return { TokenType::separator, text.substr (start, position - start) };
        }

        ++position;
        return { TokenType::alpha, std::string (1, toLowerAscii (text[start])) };
    }

    // std::string compares chars through char_traits<char>, which compares as unsigned char.
    int compareBytes (const std::string& a, const std::string& b)
    {
        const auto result = a.compare (b);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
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

        if (tokenA.type == TokenType::number && tokenA.text.size() != tokenB.text.size())
            return tokenA.text.size() < tokenB.text.size() ? -1 : 1;

        if (const auto byBytes = compareBytes (tokenA.text, tokenB.text); byBytes != 0)
            return byBytes;
    }
}

bool cueComesBeforeInCueOrder (const Cue& a, const Cue& b)
{
    if (a.reelNumber != b.reelNumber)
        return a.reelNumber < b.reelNumber;

    if (const auto byNumber = compareCueNumbersNatural (a.cueNumber, b.cueNumber); byNumber != 0)
        return byNumber < 0;

    return compareBytes (normaliseText (a.cueName), normaliseText (b.cueName)) < 0;
}

} // namespace quorvel
