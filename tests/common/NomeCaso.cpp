/*
 * Turns a free text into an identifier of ASCII letters, digits and underscores, at most 60
 * characters, for naming test cases. It also makes those names unique within a suite.
 */
#include "common/NomeCaso.h"

#include <set>

namespace vivez::teste {

namespace {
bool letraOuDigito(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
} // namespace

std::string nomeDeTeste(const QString& texto)
{
    constexpr std::size_t Maximo = 60;
    // Form D splits "é" into "e" plus a combining mark, so the letter is kept and the mark is
    // skipped.
    const QString t = texto.normalized(QString::NormalizationForm_D);
    std::string nome;
    bool separa = false;
    const auto acrescenta = [&](const std::string& palavra) {
        if (separa && !nome.empty())
            nome += '_';
        separa = false;
        nome += palavra;
    };
    for (qsizetype i = 0; i < t.size() && nome.size() < Maximo; ++i) {
        const QChar c = t.at(i);
        // A minus after a letter or digit, as in "a-1", only separates. Before a digit, when
        // nothing alphanumeric precedes it, it is a sign: "-5" gives "menos_5".
        const bool anteriorLetraOuDigito = i > 0 && letraOuDigito(t.at(i - 1).unicode());
        if (letraOuDigito(c.unicode())) {
            acrescenta(std::string(1, char(c.unicode())));
        } else if (c == u'-' && !anteriorLetraOuDigito && i + 1 < t.size() && t.at(i + 1).isDigit()) {
            separa = true;
            acrescenta("menos");   // the sign of a number
            separa = true;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            separa = true;   // the accent of a letter is dropped, the letter kept
        }
    }
    // The loop stops only once 60 is reached, and appending "menos" can pass it.
    if (nome.size() > Maximo)
        nome.resize(Maximo);
    while (!nome.empty() && nome.back() == '_')
        nome.pop_back();
    return nome;
}

std::string nomeUnicoDoCaso(const QString& texto, std::size_t indice)
{
    // The set is static and cleared when the index is 0, so the cases of a suite must be named in
    // order, starting at 0.
    static std::set<std::string> dados;   // the names given so far in the suite being named
    if (indice == 0)
        dados.clear();
    std::string nome = nomeDeTeste(texto);
    const bool vazio = nome.empty();
    if (vazio)
        nome = "caso";
    // Empty text gives "caso_4" at index 4. A repeat of "x" at index 3 gives "x_3", or "x_3_2" if
    // that is taken too.
    if (vazio || dados.count(nome)) {
        const std::string base = nome + '_' + std::to_string(indice);
        nome = base;
        for (int n = 2; dados.count(nome); ++n)
            nome = base + '_' + std::to_string(n);
    }
    dados.insert(nome);
    return nome;
}

} // namespace vivez::teste
