#include "sagres/LeitorSagres.h"

#include <cstring>

namespace vivez {

Consulta AbreSelecaoSagres(Conexao* conexao, const SelecaoSagres& selecao, bool unidirecional)
{
    Consulta c(conexao);
    c.Unidirecional = unidirecional;
    c.ParamCheck = !selecao.parametros.isEmpty();
    c.setSQL(selecao.sql);
    // The values may name more parameters than the text uses (the run's
    // period and entities): each parameter of the text takes its own.
    for (Parametro& p : c.Params()) {
        const auto it = selecao.parametros.constFind(p.nome);
        if (it == selecao.parametros.cend())
            throw ErroBanco(QStringLiteral("Parâmetro %1 sem valor na seleção do SAGRES.").arg(p.nome));
        p.setValue(*it);
    }
    c.Open();
    return c;
}

LeitorSagres::LeitorSagres(Conexao* conexao, const SelecaoSagres& selecao)
    : m_conexao(conexao), m_selecao(selecao), m_c(AbreSelecaoSagres(conexao, selecao, true))
{
}

int LeitorSagres::quantidade()
{
    if (m_quantidade < 0) {
        m_quantidade = 0;
        try {
            SelecaoSagres conta = m_selecao;
            conta.sql = QStringLiteral("SELECT COUNT(*) FROM (\n%1\n)").arg(m_selecao.sql);
            Consulta c = AbreSelecaoSagres(m_conexao, conta);
            m_quantidade = c.Fields(0).AsInteger();
        } catch (const ErroBanco&) {
            // a selection the database cannot count: the progress shows none
        }
    }
    return m_quantidade;
}

bool LeitorSagres::proxima()
{
    if (!m_iniciada) {
        m_iniciada = true;
        m_c.First();
    } else {
        m_c.Next();
    }
    return !m_c.Eof();
}

Campo LeitorSagres::campo(const char* nome)
{
    for (const auto& [n, i] : m_colunas)
        if (n == nome || std::strcmp(n, nome) == 0)
            return m_c.Fields(i);
    const int i = m_c.FieldByName(QLatin1String(nome)).Index();
    m_colunas.emplace_back(nome, i);
    return m_c.Fields(i);
}

} // namespace vivez
