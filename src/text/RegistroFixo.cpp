#include "text/RegistroFixo.h"

#include "text/UFuncoesTexto.h"

#include <algorithm>

namespace vivez {

void RegistroFixo::campo(QStringView valor, int largura)
{
    // Cut or padded with blanks on the right to exactly `largura` characters.
    const qsizetype n = std::min<qsizetype>(valor.size(), largura);
    m_texto.append(valor.first(n));
    if (n < largura)
        m_texto.resize(m_texto.size() + (largura - n), u' ');
}

RegistroFixo& RegistroFixo::zeros()
{
    m_texto.append(QLatin1String("000000"));
    return *this;
}

RegistroFixo& RegistroFixo::fixo(const QString& literal, int largura)
{
    campo(literal, largura);
    return *this;
}

RegistroFixo& RegistroFixo::branco(const QString& valor, int largura)
{
    campo(valor, largura);
    return *this;
}

RegistroFixo& RegistroFixo::texto(const QString& valor, int largura)
{
    campo(LimpaTexto(valor), largura);
    return *this;
}

RegistroFixo& RegistroFixo::codigo(const QString& valor, int largura)
{
    campo(FormataCodigo(valor, largura), largura);
    return *this;
}

RegistroFixo& RegistroFixo::codigoSinal(const QString& valor, int largura)
{
    campo(FormataCodigoSinal(valor, largura), largura);
    return *this;
}

RegistroFixo& RegistroFixo::zerosEsquerda(const QString& valor, int largura)
{
    campo(CompletaZerosEsquerda(valor, largura), largura);
    return *this;
}

RegistroFixo& RegistroFixo::zerosDireita(const QString& valor, int largura)
{
    campo(CompletaZerosDireita(valor, largura), largura);
    return *this;
}

RegistroFixo& RegistroFixo::valor(Dinheiro v, int largura)
{
    // A comma as decimal separator stays in the field; a full stop is taken
    // out by FormataCodigo, and the two decimals are then implied.
    campo(FormataCodigo(FormataValor(v, 2), largura), largura);
    return *this;
}

RegistroFixo& RegistroFixo::data(const QDate& d)
{
    campo(FormataDataDDMMAAAA(d.isNull() ? QDate(1899, 12, 30) : d), 8);
    return *this;
}

} // namespace vivez
