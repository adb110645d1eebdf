/*
 * Computes the modulus-11 check digits of CPF and CNPJ from the digits of the text and compares
 * them with its last two digits.
 */
#include "registrations/ValidaDocumento.h"

#include <vector>

namespace vivez {

namespace {

// The digits of a punctuated number, or nothing when another character occurs.
std::vector<int> digitosDoDocumento(const QString& texto)
{
    std::vector<int> digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos.push_back(c.unicode() - u'0');
        else if (c != u'.' && c != u'-' && c != u'/' && c != u' ')
            return {};
    }
    return digitos;
}

// Modulus 11 over the first `n` digits with the given weights.
int restoPonderado(const std::vector<int>& d, const int* pesos, size_t n)
{
    int soma = 0;
    for (size_t i = 0; i < n; ++i)
        soma += d[i] * pesos[i];
    return soma % 11;
}

} // namespace

bool ValidaCPF(const QString& cpf)
{
    const std::vector<int> d = digitosDoDocumento(cpf);
    // The size check also rejects empty text and text with foreign characters, since both give no
    // digits, and it guarantees that the indices restoPonderado and d[10] read exist.
    if (d.size() != 11)
        return false;
    static const int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    // A remainder of 0 or 1 gives check digit 0; otherwise the digit is 11 minus the remainder.
    // For 111.444.777-35, the first nine digits weighted 10 to 2 sum to 162, remainder 8, digit 3.
    // The ten digits weighted 11 to 2 sum to 204, remainder 6, digit 5.
    const auto digito = [](int resto) { return resto < 2 ? 0 : 11 - resto; };
    return digito(restoPonderado(d, pesos1, 9)) == d[9] && digito(restoPonderado(d, pesos2, 10)) == d[10];
}

bool ValidaCNPJ(const QString& cnpj)
{
    const std::vector<int> d = digitosDoDocumento(cnpj);
    if (d.size() != 14)
        return false;
    static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto digito = [](int resto) { return resto < 2 ? 0 : 11 - resto; };
    return digito(restoPonderado(d, pesos1, 12)) == d[12] && digito(restoPonderado(d, pesos2, 13)) == d[13];
}

} // namespace vivez
